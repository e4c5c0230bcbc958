/*
 * Formats an amount through ICU, as money when the code is three ASCII letters, and otherwise, or
 * when ICU reports an error, as a plain number with the code in front.
 */
#include "Locale/CurrencyFormat.h"

#include "Locale/IcuBridge.h"

#include <unicode/numberformatter.h>

#include <algorithm>
#include <string>

namespace corvane::locale {

QString formatCurrency(qint64 hundredths, QStringView currencyCode, int fractionDigits,
                       const QLocale& locale) {
    using namespace icu::number;
    // Scaling by ten to the power -2 turns 123456 into 1,234.56 in an English locale with two
    // fraction digits. The fixed precision also overrides the digits ICU would pick for the
    // currency.
    const LocalizedNumberFormatter number = NumberFormatter::withLocale(detail::icuLocale(locale))
                                                .scale(Scale::powerOfTen(-2))
                                                .precision(Precision::fixedFraction(fractionDigits));

    UErrorCode status = U_ZERO_ERROR;
    // ICU would cut a longer code to its first three letters and show a blank one as "¤".
    const bool threeLetters =
        currencyCode.size() == 3 && std::all_of(currencyCode.begin(), currencyCode.end(),
                                                [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
    // A QStringView need not end in a null character, so the copy supplies the terminator that
    // c_str() promises.
    const std::u16string code(currencyCode.utf16(), size_t(currencyCode.size()));
    const icu::CurrencyUnit unit(threeLetters ? code.c_str() : u"XXX", status);
    if (threeLetters && U_SUCCESS(status)) {
        const icu::UnicodeString text = number.unit(unit).formatInt(hundredths, status).toString(status);
        if (U_SUCCESS(status))
            return detail::fromIcu(text);
    }

    // ICU calls do nothing when handed a failed status, so it is reset before the fallback.
    status = U_ZERO_ERROR;
    const QString amount = detail::fromIcu(number.formatInt(hundredths, status).toString(status));
    if (currencyCode.isEmpty())
        return amount;
    // The no-break space keeps code and amount on one line.
    return currencyCode.toString() + QChar(0x00A0) + amount;
}

} // namespace corvane::locale
