/*
 * Covers amounts of money, the billing interval and the price records built on them. Amounts are
 * held in minor units, so 1999 in USD stands for 19.99, and are formatted under a locale that a
 * scoped object sets for the length of a test. The remaining tests check how amounts compare
 * across currencies, which interval strings are accepted and whether optional price fields count
 * in equality and hashing.
 */
#include "Billing/Money.h"
#include "Billing/Prices.h"

#include "../Locale/ScopedLocale.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScopedLocale;

namespace {

Money usd(qint64 minor) {
    return {minor, QStringLiteral("USD")};
}

} // namespace

TEST(Money, FormatsInUSEnglish) {
    // This has to be a named object: a bare temporary would be destroyed at the end of the
    // statement, before the first amount is formatted.
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        Money money;
        const char16_t* formatted;
        const char16_t* full;
    };
    // The short form drops the fraction only when it is zero: 2000 gives $20, but 101 gives $1.01.
    // The full form keeps two digits either way. The minus sign goes before the symbol, and NGN
    // appears as its code, followed by a no-break space.
    const Case cases[] = {
        {usd(1999), u"$19.99", u"$19.99"},
        {usd(2000), u"$20", u"$20.00"},
        {usd(0), u"$0", u"$0.00"},
        {usd(100), u"$1", u"$1.00"},
        {usd(101), u"$1.01", u"$1.01"},
        {usd(1000), u"$10", u"$10.00"},
        {usd(-250), u"-$2.50", u"-$2.50"},
        {usd(-200), u"-$2", u"-$2.00"},
        {usd(123456789), u"$1,234,567.89", u"$1,234,567.89"},
        {{150000, QStringLiteral("NGN")}, u"NGN\u00a01,500", u"NGN\u00a01,500.00"},
        {{1999, QStringLiteral("GBP")}, u"£19.99", u"£19.99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.money.formatted(), QString::fromUtf16(c.formatted))
            << c.money.minor << " " << c.money.currency.toStdString();
        EXPECT_EQ(c.money.formattedFull(), QString::fromUtf16(c.full))
            << c.money.minor << " " << c.money.currency.toStdString();
    }
}

TEST(Money, FormatsInAnotherLocaleAndForeignCurrency) {
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        Money money;
        const char16_t* formatted;
        const char16_t* full;
    };
    // The locale decides the separators and the symbol's place, the currency only the symbol:
    // dollars also come after the number here, behind a no-break space.
    const Case cases[] = {
        {{1999, QStringLiteral("EUR")}, u"19,99\u00a0€", u"19,99\u00a0€"},
        {{150000, QStringLiteral("EUR")}, u"1.500\u00a0€", u"1.500,00\u00a0€"},
        {usd(1999), u"19,99\u00a0$", u"19,99\u00a0$"},
        {usd(-200), u"-2\u00a0$", u"-2,00\u00a0$"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.money.formatted(), QString::fromUtf16(c.formatted))
            << c.money.minor << " " << c.money.currency.toStdString();
        EXPECT_EQ(c.money.formattedFull(), QString::fromUtf16(c.full))
            << c.money.minor << " " << c.money.currency.toStdString();
    }
}

TEST(Money, OrderingLooksAtTheAmountEqualityAtBoth) {
    const Money fiveDollars = usd(500);
    const Money fivePounds{500, QStringLiteral("GBP")};
    const Money sixNaira{600, QStringLiteral("NGN")};

    // Five dollars and five pounds are unequal, yet neither is less than the other. A container
    // ordered by < alone would therefore take them for the same key.
    EXPECT_NE(fiveDollars, fivePounds);
    EXPECT_FALSE(fiveDollars < fivePounds);
    EXPECT_FALSE(fivePounds < fiveDollars);
    EXPECT_TRUE(fiveDollars <= fivePounds);
    EXPECT_TRUE(fiveDollars >= fivePounds);

    // No exchange rate is applied: 500 in USD is below 600 in NGN because only the minor units are
    // compared.
    EXPECT_TRUE(fiveDollars < sixNaira);
    EXPECT_TRUE(sixNaira > fivePounds);
    EXPECT_FALSE(sixNaira <= fiveDollars);
    EXPECT_TRUE(usd(-1) < usd(0));

    EXPECT_EQ(qHash(usd(500)), qHash(fiveDollars));
    EXPECT_NE(qHash(fiveDollars), qHash(fivePounds));
}

TEST(BillingInterval, RawValuesAreExact) {
    // The order is part of the check, because QList compares element by element: month comes
    // before year.
    EXPECT_EQ(allCases<BillingInterval>(), (QList{BillingInterval::month, BillingInterval::year}));
    EXPECT_EQ(fromRawValue<BillingInterval>(u"year"), BillingInterval::year);
    EXPECT_EQ(rawValue(BillingInterval::month), QStringLiteral("month"));
    for (const char16_t* text : {u"Year", u"year ", u"years", u"", u"MONTH"})
        EXPECT_EQ(fromRawValue<BillingInterval>(text), std::nullopt)
            << QString::fromUtf16(text).toStdString();
}

TEST(Prices, EqualityAndHashCoverOptionalFields) {
    const PlanPrice teams{QStringLiteral("price_1"), QStringLiteral("teams"), BillingInterval::month,
                          usd(1000), std::nullopt};
    PlanPrice perMember = teams;
    // The amount equals the plan's own price on purpose: a missing per-member price must not be
    // taken for one that happens to match.
    perMember.perMember = usd(1000);
    EXPECT_NE(teams, perMember);
    EXPECT_NE(qHash(teams), qHash(perMember));
    EXPECT_EQ(qHash(teams), qHash(PlanPrice(teams)));

    const AddonPrice ip{AddonCode::extraIP, BillingInterval::year, usd(3000), std::nullopt};
    AddonPrice two = ip;
    two.units = 2;
    EXPECT_NE(ip, two);
    EXPECT_NE(qHash(ip), qHash(two));
}
