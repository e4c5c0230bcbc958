/*
 * Pins the exact text the locale helpers produce for money, dates, relative times, region names
 * and word casing. Where a helper takes a locale, the tables pass it explicitly, so the machine's
 * own settings cannot change a result; one currency test leaves it out and installs a default
 * through ScopedLocale instead. Expected strings are compared whole, so no-break spaces, the place
 * of the sign and accents all count.
 */
#include "Locale/CurrencyFormat.h"
#include "Locale/DateFormat.h"
#include "Locale/RegionNames.h"
#include "Locale/RelativeTime.h"
#include "Locale/TextCase.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScopedLocale;

namespace {

const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

// The text needs its trailing Z: without it Qt reads an ISO date as local time, and the expected
// days would depend on the machine's zone. A text that does not parse gives an invalid QDateTime,
// not an error.
QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

TEST(CurrencyFormat, FollowsTheLocaleForAnyCode) {
    struct Case {
        QLocale locale;
        // The amount is in hundredths of the unit whatever the code or the digits shown: 1999 with
        // 2 digits is 19.99, and 2000 with 0 digits is 20.
        qint64 hundredths;
        const char* code;
        int digits;
        const char16_t* text;
    };
    // The sign goes before the symbol, and the locale decides how a code is written: NGN stays a
    // code in American English, followed by a no-break space, but becomes ₦ in Nigerian English.
    const Case cases[] = {
        {usEnglish, 1999, "USD", 2, u"$19.99"},
        {usEnglish, 2000, "USD", 0, u"$20"},
        {usEnglish, -250, "USD", 2, u"-$2.50"},
        {usEnglish, 123456789, "USD", 2, u"$1,234,567.89"},
        {usEnglish, 1999, "EUR", 2, u"€19.99"},
        {usEnglish, 150000, "NGN", 0, u"NGN\u00a01,500"},
        {german, 1999, "EUR", 2, u"19,99\u00a0€"},
        {german, 123456789, "USD", 2, u"1.234.567,89\u00a0$"},
        {QLocale(QLocale::English, QLocale::Nigeria), 150000, "NGN", 0, u"₦1,500"},
        // A session set to C or POSIX reads as American English.
        {QLocale::c(), 499, "USD", 2, u"$4.99"},
        {QLocale::c(), 123456789, "EUR", 2, u"€1,234,567.89"},
        // Far beyond what a double holds exactly: the scaling is decimal.
        {usEnglish, 900719925474099999, "USD", 2, u"$9,007,199,254,740,999.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locale::formatCurrency(c.hundredths, QString::fromLatin1(c.code), c.digits, c.locale),
                  QString::fromUtf16(c.text))
            << c.hundredths << " " << c.code << " " << c.locale.name().toStdString();
}

TEST(CurrencyFormat, UsesTheDefaultLocaleAndSurvivesMalformedCodes) {
    {
        // The scope ends at the closing brace, so the German block starts from the same default as
        // this one did.
        const ScopedLocale english(usEnglish);
        EXPECT_EQ(locale::formatCurrency(1999, u"USD", 2), QStringLiteral("$19.99"));
    }
    {
        const ScopedLocale germany(german);
        EXPECT_EQ(locale::formatCurrency(1999, u"USD", 2), QStringLiteral("19,99\u00a0$"));
    }
    // Not an ISO code: the amount still shows, with the code as given.
    EXPECT_EQ(locale::formatCurrency(1999, u"DOLLAR", 2, usEnglish), QStringLiteral("DOLLAR\u00a019.99"));
    // Two letters are handled like six: the code as given, a no-break space, then the amount.
    EXPECT_EQ(locale::formatCurrency(1999, u"US", 2, usEnglish), QStringLiteral("US\u00a019.99"));
    // An empty code must not leave a stray separator in front of the number.
    EXPECT_EQ(locale::formatCurrency(1999, u"", 2, usEnglish), QStringLiteral("19.99"));
    // Case does not matter for a real code, so this one still gets its symbol.
    EXPECT_EQ(locale::formatCurrency(1999, u"usd", 2, usEnglish), QStringLiteral("$19.99"));
}

TEST(DateFormat, SkeletonsInTheLocaleCalendarAndZone) {
    const QDateTime noon = utc("2026-03-05T12:00:00Z");
    struct Case {
        QDateTime date;
        // An ICU skeleton names the fields wanted, not their order or punctuation: MMMd gives "Mar
        // 5" in American English and "5. März" in German.
        const char16_t* skeleton;
        QTimeZone zone;
        QLocale locale;
        const char16_t* text;
    };
    // 23:30 UTC plus one hour is 00:30 on March 6, so both Lagos and the fixed offset of 3600
    // seconds expect the 6th where UTC expects the 5th.
    const Case cases[] = {
        {noon, u"MMMd", QTimeZone::utc(), usEnglish, u"Mar 5"},
        {noon, u"MMMd", QTimeZone::utc(), german, u"5. März"},
        {noon, u"yMMMMd", QTimeZone::utc(), usEnglish, u"March 5, 2026"},
        {noon, u"yMMMd", QTimeZone::utc(), QLocale::c(), u"Mar 5, 2026"},
        // Late evening in UTC is already the next day in Lagos.
        {utc("2026-03-05T23:30:00Z"), u"MMMd", QTimeZone("Africa/Lagos"), usEnglish, u"Mar 6"},
        {utc("2026-03-05T23:30:00Z"), u"MMMd", QTimeZone::utc(), usEnglish, u"Mar 5"},
        // A zone ICU has no name for keeps its offset.
        {utc("2026-03-05T23:30:00Z"), u"MMMd", QTimeZone(3600), usEnglish, u"Mar 6"},
        // Thai uses the Buddhist calendar: 2026 is 2569.
        {noon, u"yMd", QTimeZone::utc(), QLocale(QLocale::Thai, QLocale::Thailand), u"5/3/2569"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locale::formatDate(c.date, c.skeleton, c.zone, c.locale), QString::fromUtf16(c.text))
            << QString::fromUtf16(c.skeleton).toStdString() << " " << c.locale.name().toStdString();
}

TEST(RelativeTime, LargestWholeUnit) {
    const QDateTime now = utc("2026-03-05T12:00:00Z");
    using P = locale::RelativePresentation;
    struct Case {
        // Offset from now: negative lies in the past, positive in the future.
        qint64 seconds;
        P presentation;
        const char16_t* text;
    };
    // The largest unit that fits at least once is used and the rest is dropped: -59 stays in
    // seconds, -60 becomes 1 minute, 2 h 29 min 59 s is "2 hours" and 45 days is "1 month". The
    // named presentation turns the same -86400 from "1 day ago" into "yesterday".
    const Case cases[] = {
        {-30, P::numeric, u"30 seconds ago"},       {-59, P::numeric, u"59 seconds ago"},
        {-60, P::numeric, u"1 minute ago"},         {-2 * 3600 - 1799, P::numeric, u"2 hours ago"},
        {3 * 86400, P::numeric, u"in 3 days"},      {-86400, P::numeric, u"1 day ago"},
        {-86400, P::named, u"yesterday"},           {0, P::named, u"now"},
        {-14 * 86400, P::numeric, u"2 weeks ago"},  {-45 * 86400, P::numeric, u"1 month ago"},
        {-800 * 86400, P::numeric, u"2 years ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locale::formatRelativeTime(now.addSecs(c.seconds), now, c.presentation, usEnglish),
                  QString::fromUtf16(c.text))
            << c.seconds;
    // The unit is chosen the same way in German: 7200 seconds are two whole hours.
    EXPECT_EQ(locale::formatRelativeTime(now.addSecs(-7200), now, P::numeric, german),
              QStringLiteral("vor 2 Stunden"));
}

TEST(RegionNames, KnownCodesOnly) {
    EXPECT_EQ(locale::regionName(u"NG", usEnglish), QStringLiteral("Nigeria"));
    EXPECT_EQ(locale::regionName(u"gb", usEnglish), QStringLiteral("United Kingdom"));
    EXPECT_EQ(locale::regionName(u"DE", german), QStringLiteral("Deutschland"));
    // A code without a known region gives nullopt, not the code echoed back. The texts are a
    // well-formed pair with no name, the empty string, one letter, three letters and a pair
    // containing a digit.
    for (const char16_t* code : {u"QQ", u"", u"N", u"NGA", u"1A"})
        EXPECT_EQ(locale::regionName(code, usEnglish), std::nullopt)
            << QString::fromUtf16(code).toStdString();
}

TEST(TextCase, CapitalizedWords) {
    // Letters after the first of a word are lowered too, so AMEX does not keep its capitals.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"visa", u"Visa"},
        {u"AMEX", u"Amex"},
        {u"american express", u"American Express"},
        {u"mAsTeRcArD", u"Mastercard"},
        {u"", u""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(locale::capitalizedWords(QStringView(in)), QString::fromUtf16(out))
            << QString::fromUtf16(in).toStdString();
}

TEST(TextCase, UserCharactersKeepClustersWhole) {
    // A flag is two code points of two UTF-16 units each; "é" here is e + combining accent.
    const QString text = QStringLiteral("\U0001F1F3\U0001F1ECe\u0301x");
    // The list holds views, which own no characters, so text is a named variable that outlives
    // them. It has 4 + 2 + 1 = 7 UTF-16 units but only three characters as a reader sees them.
    const QList<QStringView> characters = locale::userCharacters(text);
    // ASSERT ends the test on a wrong count, because the indexing below could otherwise run past
    // the end of the list.
    ASSERT_EQ(characters.size(), 3);
    EXPECT_EQ(characters[0], QStringLiteral("\U0001F1F3\U0001F1EC"));
    EXPECT_EQ(characters[1], QStringLiteral("e\u0301"));
    EXPECT_EQ(characters[2], QStringLiteral("x"));
    EXPECT_TRUE(locale::userCharacters(u"").isEmpty());
}
