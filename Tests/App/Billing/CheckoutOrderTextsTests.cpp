/*
 * Checks the title, detail, price and quantity wording that CheckoutOrderTexts gives a checkout
 * order. Small builders make two shared catalogues, kPlans and kAddons, and a list with one
 * location; OrderOf turns a sparse table row into a full CheckoutOrder. Title and quantity text
 * are static and read the order alone, while detail and price line also draw on the catalogues,
 * locations and subscription handed to the constructor. The expected prices hold only under the US
 * English locale that the price tests set first.
 */
#include "Billing/CheckoutOrderTexts.h"

#include "../../Core/Locale/ScopedLocale.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScopedLocale;
using Kind = CheckoutOrder::Kind;

namespace {

// The amount is in the currency's minor unit: 9999 with USD reads as $99.99, and 450000 with NGN
// as 4,500.
Money money(qint64 minor, const char* currency) {
    return {minor, QString::fromLatin1(currency)};
}

// The first two fields are the same for each price, so a lookup can tell the prices of a plan
// apart only by interval and currency. The per-member amount is set just for the teams plan.
PlanPrice planPrice(BillingInterval interval, Money amount, std::optional<Money> perMember = std::nullopt) {
    return {QStringLiteral("price"), QString(), interval, std::move(amount), std::move(perMember)};
}

Plan plan(const QString& code, const QString& tagline, QList<PlanPrice> prices) {
    Plan p;
    p.code = code;
    p.tagline = tagline;
    p.prices = std::move(prices);
    return p;
}

Addon addon(AddonCode code, QList<AddonPrice> prices) {
    Addon a;
    a.code = code;
    a.prices = std::move(prices);
    return a;
}

// Stamps extraIP on each price, even on those that kAddons puts under other add-ons. The expected
// prices still differ by add-on, so the lookup has to go by the code of the enclosing Addon and
// not by the one inside the price.
AddonPrice addonPrice(BillingInterval interval, Money amount) {
    return {AddonCode::extraIP, interval, std::move(amount), std::nullopt};
}

// Built so that a wrong choice shows. Plus has monthly prices in two currencies but a yearly one
// only in dollars, and teams has a per-member amount beside its plan amount. The second plus has
// another tagline and no prices, so reading it instead of the first would change both the detail
// and the price line.
const QList<Plan> kPlans{
    plan(QStringLiteral("plus"), QStringLiteral("More for you."),
         {planPrice(BillingInterval::month, money(1000, "USD")),
          planPrice(BillingInterval::year, money(9999, "USD")),
          planPrice(BillingInterval::month, money(450000, "NGN"))}),
    plan(QStringLiteral("teams"), QStringLiteral("For crews."),
         {planPrice(BillingInterval::month, money(500, "USD"), money(300, "USD"))}),
    plan(QStringLiteral("plus"), QStringLiteral("A second plus is never read."), {}),
};

// Only extraIP has a yearly price and a second currency. The other three are sold by the month in
// dollars, which lets a test ask for a yearly price that doesn't exist.
const QList<Addon> kAddons{
    addon(AddonCode::extraIP, {addonPrice(BillingInterval::month, money(500, "USD")),
                               addonPrice(BillingInterval::year, money(5000, "USD")),
                               addonPrice(BillingInterval::month, money(200000, "NGN"))}),
    addon(AddonCode::extraDevices, {addonPrice(BillingInterval::month, money(250, "USD"))}),
    addon(AddonCode::residentialIP, {addonPrice(BillingInterval::month, money(1200, "USD"))}),
    addon(AddonCode::residentialData, {addonPrice(BillingInterval::month, money(799, "USD"))}),
};

QList<Location> locations() {
    Location london;
    london.code = QStringLiteral("gb-lon");
    london.city = QStringLiteral("London");
    london.country = QStringLiteral("United Kingdom");
    return {london};
}

// The catalogues hold no price in pounds, so a line that reads £19.99/yr can only have come from
// this subscription's billing.
Subscription billedYearly() {
    Subscription s;
    s.planCode = QStringLiteral("plus");
    s.status = Subscription::Status::active;
    s.billing = BillingDetails{};
    s.billing->amount = money(1999, "GBP");
    s.billing->interval = BillingInterval::year;
    return s;
}

// Lets a row name only the fields that matter to it. They are filled by position, so a row that
// sets a late one, such as locationCode, has to write std::nullopt for those it skips.
struct OrderOf {
    Kind kind;
    const char* currency = "USD";
    std::optional<QString> planCode = std::nullopt;
    std::optional<BillingInterval> interval = std::nullopt;
    std::optional<AddonCode> addon = std::nullopt;
    std::optional<qint64> quantity = std::nullopt;
    std::optional<qint64> memberCount = std::nullopt;
    std::optional<QString> locationCode = std::nullopt;

    // The braced values are matched by position, so they must follow the member order of
    // CheckoutOrder. Its last two members stay empty in every order built here.
    CheckoutOrder order() const {
        return {kind,         QString::fromLatin1(currency),
                planCode,     interval,
                addon,        quantity,
                memberCount,  locationCode,
                std::nullopt, std::nullopt};
    }
};

const auto kYear = BillingInterval::year;
const auto kMonth = BillingInterval::month;
const QString kPlus = QStringLiteral("plus");
const QString kLondon = QStringLiteral("gb-lon");

} // namespace

TEST(CheckoutOrderTexts, EveryKindReadsTheSameOnEveryStep) {
    // Fixes the number format that the expected strings are written in, such as the comma in 4,500
    // and the dollar sign before the amount.
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // No subscription is given, so an order without an interval is priced by the month here.
    const CheckoutOrderTexts texts(kPlans, kAddons, locations(), std::nullopt);
    // The detail of an add-on whose order names no known location. With gb-lon the sentence names
    // the city instead, while xx-nowhere isn't in the list and falls back to this one.
    const QString ownAddon = QStringLiteral("Added to your plan and renewed with it.");
    const QString seatsDetail =
        QStringLiteral("Seats let more people join your teams. They renew with your Teams plan.");
    // The detail when no plan in the catalogue matches, whether the order has no plan code or an
    // unknown one such as "GOLD class".
    const QString starts = QStringLiteral("Your plan starts as soon as the payment lands.");
    struct Case {
        OrderOf order;
        // Plan names are made from the code alone: "GOLD class" becomes Gold Class though no such
        // plan exists, and a missing code reads Plan. When subscribing or changing plan, the
        // interval is added only if the order names one. UTF-16 carries the middle dot.
        const char16_t* title;
        QString detail;
        // Empty means that there must be no price line at all, as for a plan in EUR: amounts in
        // other currencies are neither shown nor converted.
        std::optional<QString> price;
        // A missing quantity counts as one. Residential data is sold in packs of 25 GB, so a
        // quantity of 2 reads "50 GB".
        const char* quantity;
    };
    // Worked prices: teams with 5 members is 5 x 300 = 1500, or $15/mo, so the per-member amount
    // replaces the plan's 500, which shows only when no member count is given. Three extra IPs by
    // the year are 3 x 5000 = 15000, or $150/yr. Two data packs are 2 x 799 = 1598, or $15.98,
    // with no period even when the order asks for yearly, since they are charged once. An add-on
    // order without an add-on code is read as an extra IP.
    const Case cases[] = {
        {{Kind::subscribe, "USD", kPlus, kYear},
         u"Plus · Yearly",
         QStringLiteral("More for you."),
         QStringLiteral("$99.99/yr"),
         "1"},
        {{Kind::subscribe, "USD", kPlus},
         u"Plus",
         QStringLiteral("More for you."),
         QStringLiteral("$10/mo"),
         "1"},
        {{Kind::subscribe, "NGN", kPlus, kMonth},
         u"Plus · Monthly",
         QStringLiteral("More for you."),
         QString::fromUtf16(u"NGN\u00a04,500/mo"),
         "1"},
        {{Kind::subscribe, "EUR", kPlus, kMonth},
         u"Plus · Monthly",
         QStringLiteral("More for you."),
         std::nullopt,
         "1"},
        {{Kind::subscribe, "USD", QStringLiteral("teams"), kMonth, std::nullopt, std::nullopt, 5},
         u"Teams · Monthly",
         QStringLiteral("For crews."),
         QStringLiteral("$15/mo"),
         "1"},
        {{Kind::subscribe, "USD", QStringLiteral("teams"), kMonth},
         u"Teams · Monthly",
         QStringLiteral("For crews."),
         QStringLiteral("$5/mo"),
         "1"},
        {{Kind::subscribe, "USD", std::nullopt, kMonth}, u"Plan · Monthly", starts, std::nullopt, "1"},
        {{Kind::subscribe, "USD", QStringLiteral("GOLD class")}, u"Gold Class", starts, std::nullopt, "1"},
        {{Kind::trial, "USD", kPlus},
         u"Free trial",
         QStringLiteral("Try every feature free. A verified phone number is needed."),
         QStringLiteral("Free"),
         "1"},
        {{Kind::renewal, "USD", kPlus, kYear},
         u"Renew your plan",
         QStringLiteral("Pays for your next period now, so your plan doesn't lapse."),
         std::nullopt,
         "1"},
        {{Kind::changePlan, "USD", QStringLiteral("teams"), kYear},
         u"Switch to Teams · Yearly",
         QStringLiteral("For crews."),
         std::nullopt,
         "1"},
        {{Kind::changePlan, "USD", std::nullopt}, u"Switch to Plan", starts, std::nullopt, "1"},
        {{Kind::addon, "USD", std::nullopt, std::nullopt, AddonCode::extraDevices, 2},
         u"More devices",
         ownAddon,
         QStringLiteral("$5/mo"),
         "2 packs of devices"},
        {{Kind::addon, "USD", std::nullopt, std::nullopt, AddonCode::extraDevices},
         u"More devices",
         ownAddon,
         QStringLiteral("$2.50/mo"),
         "1 pack of devices"},
        {{Kind::addon, "USD", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, kLondon},
         u"Extra dedicated IP",
         QStringLiteral(
             "A fixed address in London, United Kingdom that's only yours, added to your plan's renewals."),
         QStringLiteral("$5/mo"),
         "1"},
        {{Kind::addon, "USD", std::nullopt, kYear, AddonCode::extraIP, 3},
         u"Extra dedicated IP",
         ownAddon,
         QStringLiteral("$150/yr"),
         "3"},
        {{Kind::addon, "GBP", std::nullopt, kMonth, AddonCode::extraIP},
         u"Extra dedicated IP",
         ownAddon,
         std::nullopt,
         "1"},
        {{Kind::dedicatedIP, "NGN", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          QStringLiteral("xx-nowhere")},
         u"Extra dedicated IP",
         ownAddon,
         QString::fromUtf16(u"NGN\u00a02,000/mo"),
         "1"},
        {{Kind::seats, "USD", std::nullopt, std::nullopt, std::nullopt, 1},
         u"1 more seat",
         seatsDetail,
         std::nullopt,
         "1 seat"},
        {{Kind::seats, "USD", std::nullopt, std::nullopt, std::nullopt, 3},
         u"3 more seats",
         seatsDetail,
         std::nullopt,
         "3 seats"},
        {{Kind::seats}, u"1 more seat", seatsDetail, std::nullopt, "1 seat"},
        {{Kind::residentialIP},
         u"Residential IP",
         QStringLiteral("An address from a home internet provider, for sites that block VPNs."),
         QStringLiteral("$12/mo"),
         "1 IP"},
        {{Kind::residentialIP, "USD", std::nullopt, std::nullopt, std::nullopt, 2, std::nullopt, kLondon},
         u"Residential IP",
         QStringLiteral("An address from a home internet provider in London, United Kingdom, for sites that "
                        "block VPNs."),
         QStringLiteral("$24/mo"),
         "2 IPs"},
        {{Kind::residentialData, "USD", std::nullopt, std::nullopt, std::nullopt, 2},
         u"50 GB more residential data",
         QStringLiteral("Added to this month's data for your residential IP. Charged once."),
         QStringLiteral("$15.98"),
         "50 GB"},
        {{Kind::residentialData, "USD", std::nullopt, kYear},
         u"25 GB more residential data",
         QStringLiteral("Added to this month's data for your residential IP. Charged once."),
         QStringLiteral("$7.99"),
         "25 GB"},
    };
    for (const Case& c : cases) {
        const CheckoutOrder order = c.order.order();
        // Several rows share a title, so this narrows a failure down to a few rows and not always
        // to one.
        SCOPED_TRACE(QString::fromUtf16(c.title).toStdString());
        EXPECT_EQ(CheckoutOrderTexts::title(order), QString::fromUtf16(c.title));
        EXPECT_EQ(texts.detail(order), c.detail);
        EXPECT_EQ(texts.priceLine(order), c.price);
        EXPECT_EQ(CheckoutOrderTexts::quantityText(order), QLatin1String(c.quantity));
    }
}

// For plans and add-ons the order's own interval comes first, then the subscription's billing
// interval, then the month. A renewal ignores the order's interval and currency: asked for by the
// month in dollars, it still shows the subscription's £19.99/yr.
TEST(CheckoutOrderTexts, AnOrderWithoutIntervalIsPricedForTheSubscriptionsPeriod) {
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    Subscription unbilled = billedYearly();
    // Drops the billing details but keeps the subscription. A renewal then has no amount to show,
    // while a plan order falls back to its monthly price.
    unbilled.billing.reset();
    struct Case {
        const char* name;
        std::optional<Subscription> subscription;
        OrderOf order;
        std::optional<QString> price;
    };
    // An add-on with no yearly price falls back to its monthly one and keeps the /mo ending, so
    // $2.50 is never passed off as a yearly amount. This holds whether the year came from the
    // subscription or from the order.
    const Case cases[] = {
        {"renewal at the subscription's own price and period",
         billedYearly(),
         {Kind::renewal, "USD", kPlus, kMonth},
         QString::fromUtf16(u"£19.99/yr")},
        {"renewal without billing", unbilled, {Kind::renewal}, std::nullopt},
        {"renewal without a subscription", std::nullopt, {Kind::renewal}, std::nullopt},
        {"plan in the yearly period",
         billedYearly(),
         {Kind::subscribe, "USD", kPlus},
         QStringLiteral("$99.99/yr")},
        {"plan in its own interval",
         billedYearly(),
         {Kind::subscribe, "USD", kPlus, kMonth},
         QStringLiteral("$10/mo")},
        {"plan without billing", unbilled, {Kind::subscribe, "USD", kPlus}, QStringLiteral("$10/mo")},
        {"add-on in the yearly period", billedYearly(), {Kind::dedicatedIP}, QStringLiteral("$50/yr")},
        {"add-on sold only monthly keeps its own period",
         billedYearly(),
         {Kind::addon, "USD", std::nullopt, std::nullopt, AddonCode::extraDevices},
         QStringLiteral("$2.50/mo")},
        {"add-on asked for yearly in a monthly-only currency",
         std::nullopt,
         {Kind::addon, "USD", std::nullopt, kYear, AddonCode::extraDevices},
         QStringLiteral("$2.50/mo")},
    };
    for (const Case& c : cases) {
        // The subscription is handed over at construction, so each row needs its own object.
        const CheckoutOrderTexts texts(kPlans, kAddons, locations(), c.subscription);
        EXPECT_EQ(texts.priceLine(c.order.order()), c.price) << c.name;
    }
}

// Two places share the code gb-lon, and the earlier one in the list must win. Codes compare
// exactly, so GB-LON finds nothing and gives no name instead of echoing the code.
TEST(CheckoutOrderTexts, LocationNamesComeFromTheFirstMatch) {
    QList<Location> places = locations();
    // The copy keeps the code and country, so only the city can tell which entry was read.
    Location second = places[0];
    second.city = QStringLiteral("Croydon");
    places.append(second);
    const CheckoutOrderTexts texts({}, {}, places, std::nullopt);

    EXPECT_EQ(texts.locationName(kLondon), QStringLiteral("London, United Kingdom"));
    EXPECT_FALSE(texts.locationName(QStringLiteral("GB-LON")));
}
