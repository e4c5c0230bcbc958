#include "Locale/IcuBridge.h"

namespace corvane::locale::detail {

icu::Locale icuLocale(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return icu::Locale("en_US");
    // The BCP 47 name keeps a script that differs from the language's usual one (sr-Latn), which
    // the underscore name drops.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale out = icu::Locale::forLanguageTag(locale.bcp47Name().toLatin1().constData(), status);
    if (U_FAILURE(status) || out.isBogus())
        return icu::Locale::getRoot();
    return out;
}

} // namespace corvane::locale::detail
