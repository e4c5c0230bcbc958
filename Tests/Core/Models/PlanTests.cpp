/*
 * Tests how prices are looked up in plans and add-ons, how add-on rows are merged and how plans
 * compare. Both lookups match the currency exactly but part ways on the interval: a plan gives no
 * price when the interval is missing, while an add-on falls back to another interval in the same
 * currency. Merging joins rows that share a code and gathers their prices in one list.
 */
#include "Models/Plans/Plan.h"

#include <gtest/gtest.h>

using namespace corvane;
using Interval = BillingInterval;

namespace {

// Amounts are whole minor units, so 999 with USD means 9.99 dollars.
PlanPrice planPrice(const char* id, Interval interval, qint64 minor, const char* currency) {
    return {QString::fromLatin1(id),
            QStringLiteral("plus"),
            interval,
            {minor, QString::fromLatin1(currency)},
            std::nullopt};
}

AddonPrice addonPrice(Interval interval, qint64 minor, const char* currency) {
    return {AddonCode::extraIP, interval, {minor, QString::fromLatin1(currency)}, std::nullopt};
}

Addon addonRow(AddonCode code, const char* name, QList<AddonPrice> prices) {
    return {code, QString::fromLatin1(name), QString(), {QStringLiteral("plus")}, {}, std::move(prices)};
}

} // namespace

TEST(Plan, PriceMatchesCurrencyAndIntervalExactly) {
    Plan plan;
    // usd_m and usd_m2 match the same request with 999 and 1, so a lookup that took the last or
    // the cheapest price would be noticed.
    plan.prices = {
        planPrice("usd_m", Interval::month, 999, "USD"), planPrice("ngn_m", Interval::month, 500000, "NGN"),
        planPrice("usd_y", Interval::year, 9999, "USD"), planPrice("usd_m2", Interval::month, 1, "USD")};
    struct Case {
        Interval interval;
        const char* currency;
        const char* id; // none: no price
    };
    const Case cases[] = {
        {Interval::month, "USD", "usd_m"}, // the first of two matches
        {Interval::year, "USD", "usd_y"},  {Interval::month, "NGN", "ngn_m"},
        {Interval::year, "NGN", nullptr}, // no fallback to another interval
        {Interval::month, "GBP", nullptr}, {Interval::month, "usd", nullptr}, // codes compare exactly
    };
    for (const auto& c : cases) {
        const auto price = plan.price(c.interval, QString::fromLatin1(c.currency));
        // A missing price is turned into the text none, so the check fails with a readable message
        // and does not dereference an empty optional.
        if (c.id)
            EXPECT_EQ(price ? price->id.toStdString() : "none", c.id) << c.currency;
        else
            EXPECT_EQ(price, std::nullopt) << c.currency << " " << rawValue(c.interval).toStdString();
    }
}

TEST(Addon, PriceFallsBackToAnotherIntervalInTheCurrency) {
    Addon addon = addonRow(AddonCode::extraIP, "Extra IP",
                           {addonPrice(Interval::month, 500, "USD"), addonPrice(Interval::month, 600, "USD"),
                            addonPrice(Interval::year, 300000, "NGN")});
    // The price returned may have another interval than the one asked for, so a caller has to read
    // the interval from the result.
    EXPECT_EQ(addon.price(Interval::year, u"USD")->amount.minor, 500);  // monthly, as no yearly exists
    EXPECT_EQ(addon.price(Interval::month, u"USD")->amount.minor, 500); // first in list order
    // The fallback works the other way too: the one NGN price is yearly, and a monthly request
    // gets it.
    EXPECT_EQ(addon.price(Interval::month, u"NGN")->amount.minor, 300000);
    // The fallback stays within the currency: with no GBP price at all, the result is empty.
    EXPECT_EQ(addon.price(Interval::month, u"GBP"), std::nullopt);
    EXPECT_EQ(addon.price(Interval::month, u"usd"), std::nullopt);
    EXPECT_EQ(addon.id(), QStringLiteral("extra_ip"));
}

TEST(Addon, RowsMergeByCode) {
    // The first row of a code sets its name and its place in the result. The later names are
    // dropped, but their prices are appended in row order: 500 USD, then 250000 NGN. The last row
    // has no prices and adds nothing.
    const QList<Addon> merged = Addon::mergedByCode({
        addonRow(AddonCode::extraIP, "Extra IP", {addonPrice(Interval::month, 500, "USD")}),
        addonRow(AddonCode::extraDevices, "More devices", {addonPrice(Interval::month, 200, "USD")}),
        addonRow(AddonCode::extraIP, "Dedicated IP", {addonPrice(Interval::month, 250000, "NGN")}),
        addonRow(AddonCode::extraIP, "Ignored", {}),
    });
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].code, AddonCode::extraIP);
    EXPECT_EQ(merged[0].name, QStringLiteral("Extra IP"));
    EXPECT_EQ(merged[0].prices,
              (QList{addonPrice(Interval::month, 500, "USD"), addonPrice(Interval::month, 250000, "NGN")}));
    EXPECT_EQ(merged[1].code, AddonCode::extraDevices);
    EXPECT_TRUE(Addon::mergedByCode({}).isEmpty());
}

TEST(AddonCode, RawValues) {
    // residentialData is written as residential_gb, so a raw value cannot be derived from the
    // enumerator name. The rejected texts below include the derived form residential_data.
    const std::pair<AddonCode, const char*> cases[] = {
        {AddonCode::extraIP, "extra_ip"},
        {AddonCode::extraDevices, "extra_devices"},
        {AddonCode::residentialIP, "residential_ip"},
        {AddonCode::residentialData, "residential_gb"},
    };
    for (const auto& [code, raw] : cases)
        EXPECT_EQ(fromRawValue<AddonCode>(QString::fromLatin1(raw)), code) << raw;
    for (const char16_t* text : {u"residentialData", u"residential_data", u"extraIP", u"EXTRA_IP"})
        EXPECT_EQ(fromRawValue<AddonCode>(text), std::nullopt) << QString::fromUtf16(text).toStdString();
}

TEST(Plan, EqualityCoversNestedRecords) {
    Plan plan;
    plan.code = QStringLiteral("plus");
    plan.appStoreProducts = {
        {QStringLiteral("plus.monthly"), QStringLiteral("month"), true, false, std::nullopt}};
    Plan slotted = plan;
    // The slot sits inside an element of a nested list and goes from absent to 1. Both the
    // comparison and the hash have to reach down to it.
    slotted.appStoreProducts.first().slot = 1;
    EXPECT_NE(plan, slotted);
    EXPECT_NE(qHash(plan), qHash(slotted));
    EXPECT_EQ(qHash(slotted), qHash(Plan(slotted)));

    // The ad filter field is left untouched here and still differs from an explicit false, so code
    // that reads it must not treat the two as the same.
    Plan unknownFilter = plan;
    Plan noFilter = plan;
    noFilter.includesAdFilter = false;
    EXPECT_NE(unknownFilter, noFilter);
}
