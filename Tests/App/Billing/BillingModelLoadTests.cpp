/*
 * Checks what the model reads: the six catalogue and account answers of load, the receipts page by
 * page, teams billing alone, and the currency, card order and checkout texts derived from them and
 * from the host. The server is scripted first, the load awaited, and the model's getters compared
 * with the scripted JSON. Signal spies are created at the point from which changes should count.
 * Currency needs no load, since it is worked out from the host's subscription and user.
 */
#include "BillingService.h"

#include "Billing/CheckoutOrderTexts.h"
#include "Problems/APIProblem.h"

#include "../../Core/Locale/ScopedLocale.h"

using namespace corvane;
using namespace corvane::billingtest;
using corvane::test::await;
using corvane::test::errorOf;

namespace {

using BillingLoad = BillingService;

// Differ in both currency and default flag; the tests that use them look mainly at whether two
// cards, one or none are stored.
const QJsonArray kTwoCards{cardJson("card-1", "USD", false), cardJson("card-2", "NGN", true)};

// Status and currency are what the tests vary. Billing details must be present, as the currency is
// read from their amount; one test removes them to check that case.
Subscription subscription(Subscription::Status status, const QString& currency) {
    Subscription s;
    s.planCode = QStringLiteral("plus");
    s.status = status;
    s.billing = BillingDetails{};
    s.billing->amount = {1000, currency};
    return s;
}

// Passing nullopt gives a signed-in user without a preference, which is a different case from no
// user at all.
User userPreferring(std::optional<QString> currency) {
    User user;
    user.preferredCurrency = std::move(currency);
    return user;
}

} // namespace

// Every answer must end up in its own place. Receipts aren't part of load, so no invoice request
// may be sent, and loading must not refresh the account.
TEST_F(BillingLoad, StoresAllSixListsAndLeavesReceiptsAlone) {
    answerCatalogue(kTwoCards);

    await(billing.load());

    ASSERT_EQ(billing.plans().size(), 1);
    EXPECT_EQ(billing.plans()[0].tagline, QStringLiteral("More for you"));
    ASSERT_EQ(billing.addons().size(), 1);
    EXPECT_EQ(billing.addons()[0].code, AddonCode::extraIP);
    EXPECT_EQ(billing.cards().size(), 2);
    ASSERT_TRUE(billing.webPayments());
    EXPECT_TRUE(billing.webPayments()->enabled);
    ASSERT_TRUE(billing.teamsBilling());
    EXPECT_EQ(billing.teamsBilling()->seatsAtRenewal, 4);
    ASSERT_EQ(billing.invitations().size(), 1);
    EXPECT_EQ(billing.invitations()[0].id, QStringLiteral("inv-1"));
    EXPECT_FALSE(billing.loadError());
    EXPECT_TRUE(a.server.requests("GET", kInvoices).isEmpty());
    EXPECT_EQ(host.refreshes, 0);
}

TEST_F(BillingLoad, AsksForAllSixAtOnceAndStoresThemTogether) {
    answerCatalogue(kTwoCards);
    // Holding a single answer is enough to show both halves of the test. A load that waited for
    // the plans before sending the rest would stop short of six requests, and one that stored
    // answers as they came could already show cards.
    a.server.hold("GET", kPlans);

    QCoro::Task<> loading = billing.load();
    awaitRequests(6);
    EXPECT_TRUE(billing.cards().isEmpty()) << "stored before every answer was in";
    EXPECT_FALSE(billing.webPayments());
    a.server.release("GET", kPlans);
    await(std::move(loading));

    EXPECT_EQ(billing.plans().size(), 1);
    EXPECT_EQ(billing.cards().size(), 2);
}

// After a good load all six requests fail. Plans, add-ons, cards and invitations keep their old
// contents, while web payments and teams billing, which are single records, become absent. Six
// failures still give one error text and one change signal.
TEST_F(BillingLoad, FailuresKeepTheListsClearTheRecordsAndOnlyThePlansShowAnError) {
    answerCatalogue(kTwoCards);
    await(billing.load());
    const QList<Plan> plans = billing.plans();

    for (const QString& path : {kPlans, kAddons, kCards, kWebPayments, kTeamsBilling, kInvitations})
        a.server.on("GET", path, ScriptedResponse::problem(500, "internal"));
    // Created after the good load, so it counts only what the failing load emits.
    QSignalSpy errorChanges(&billing, &BillingModel::loadErrorChanged);
    await(billing.load());

    EXPECT_EQ(billing.plans(), plans);
    EXPECT_EQ(billing.addons().size(), 1);
    EXPECT_EQ(billing.cards().size(), 2);
    EXPECT_EQ(billing.invitations().size(), 1);
    EXPECT_FALSE(billing.webPayments());
    EXPECT_FALSE(billing.teamsBilling());
    EXPECT_EQ(billing.loadError(),
              QStringLiteral("Couldn't load the plans. Check your connection and try again."));
    EXPECT_EQ(errorChanges.size(), 1);

    // A later good load must clear the error and bring the records back.
    answerCatalogue(kTwoCards);
    await(billing.load());
    EXPECT_FALSE(billing.loadError());
    EXPECT_TRUE(billing.webPayments());
}

// The second load brings the same data, so it must not signal again: a change signal is sent when
// the value differs, not whenever an answer is stored.
TEST_F(BillingLoad, EqualAnswersNotifyOnce) {
    answerCatalogue(kTwoCards);
    QSignalSpy plans(&billing, &BillingModel::plansChanged);
    QSignalSpy cards(&billing, &BillingModel::cardsChanged);
    QSignalSpy teams(&billing, &BillingModel::teamsBillingChanged);

    await(billing.load());
    await(billing.load());

    EXPECT_EQ(plans.size(), 1);
    EXPECT_EQ(cards.size(), 1);
    EXPECT_EQ(teams.size(), 1);
}

// With true the next page is fetched and appended; with false the list starts again at page 1. Two
// calls with true give p1a, p1b, p2a, p2b, and a call with false then leaves just p1a and p1b.
TEST_F(BillingLoad, ReceiptsLoadPageAfterPageAndStartOverOnRequest) {
    // Answers from the page number in the request, so the ids in the list show which pages the
    // model really asked for.
    a.server.on("GET", kInvoices, [](const test::RecordedRequest& request) {
        const qint64 page = request.query.queryItemValue(QStringLiteral("page")).toLongLong();
        return invoicePage({QStringLiteral("p%1a").arg(page), QStringLiteral("p%1b").arg(page)}, page, 3);
    });
    QSignalSpy pages(&billing, &BillingModel::invoicePagesChanged);

    await(billing.loadInvoices(true));
    await(billing.loadInvoices(true));
    QStringList ids;
    for (const Invoice& invoice : billing.invoices())
        ids.append(invoice.id);
    EXPECT_EQ(ids, QStringList({"p1a", "p1b", "p2a", "p2b"}));
    EXPECT_EQ(billing.invoicePages().page, 2);
    EXPECT_EQ(billing.invoicePages().last, 3);

    await(billing.loadInvoices(false));
    EXPECT_EQ(billing.invoices().size(), 2);
    EXPECT_EQ(billing.invoices()[0].id, QStringLiteral("p1a"));
    EXPECT_EQ(billing.invoicePages().page, 1);
    // One signal for each of the three loads, including the one that goes back to page 1.
    EXPECT_EQ(pages.size(), 3);

    const auto sent = a.server.requests("GET", kInvoices);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(sent[2].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
}

// Unlike load, which keeps its failure as a text, a receipts load throws to its caller. The page
// number must not move either, or the next attempt would skip the page that failed.
TEST_F(BillingLoad, AFailedReceiptsPageReachesTheCallerAndChangesNothing) {
    a.server.sequence(
        "GET", kInvoices,
        {invoicePage({QStringLiteral("a")}, 1, 2), ScriptedResponse::problem(503, "unavailable")});
    await(billing.loadInvoices(false));
    // Created after the first page has landed, so any signal counted here would come from the
    // failed load.
    QSignalSpy pages(&billing, &BillingModel::invoicePagesChanged);

    EXPECT_EQ(errorOf<APIProblem>(billing.loadInvoices(true)).status, 503);

    EXPECT_EQ(billing.invoices().size(), 1);
    EXPECT_EQ(billing.invoicePages().page, 1);
    EXPECT_EQ(pages.size(), 0);
}

// The first answer has no subscription key, which must read as a record without a subscription.
// The failure that follows isn't thrown; it removes the record altogether.
TEST_F(BillingLoad, TeamsBillingAloneBecomesNoneWhenItFails) {
    a.server.sequence(
        "GET", kTeamsBilling,
        {dataResponse(200, teamsBillingJson(2, false)), ScriptedResponse::problem(500, "internal")});
    await(billing.loadTeamsBilling());
    ASSERT_TRUE(billing.teamsBilling());
    EXPECT_FALSE(billing.teamsBilling()->subscription);

    await(billing.loadTeamsBilling());
    EXPECT_FALSE(billing.teamsBilling());
}

// An active, trialing or past-due subscription decides the currency through its billing amount.
// Otherwise a preference of exactly NGN gives NGN, and anything else gives USD: a canceled USD
// subscription with an NGN preference yields NGN, while a preference of GBP or lower-case ngn
// yields USD.
TEST_F(BillingLoad, CurrencyFollowsAnActiveSubscriptionElseANairaPreference) {
    using Status = Subscription::Status;
    struct Case {
        std::optional<Subscription> subscription;
        std::optional<User> user;
        const char* currency;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "USD"},
        {std::nullopt, userPreferring(QStringLiteral("NGN")), "NGN"},
        {std::nullopt, userPreferring(QStringLiteral("ngn")), "USD"},
        {std::nullopt, userPreferring(QStringLiteral("GBP")), "USD"},
        {std::nullopt, userPreferring(std::nullopt), "USD"},
        {subscription(Status::active, QStringLiteral("GBP")), userPreferring(QStringLiteral("NGN")), "GBP"},
        {subscription(Status::trialing, QStringLiteral("KES")), std::nullopt, "KES"},
        {subscription(Status::pastDue, QStringLiteral("USD")), userPreferring(QStringLiteral("NGN")), "USD"},
        {subscription(Status::canceled, QStringLiteral("USD")), userPreferring(QStringLiteral("NGN")), "NGN"},
        {subscription(Status::expired, QStringLiteral("GBP")), std::nullopt, "USD"},
    };
    // Nothing is loaded or signalled between cases, so currency must read the host anew at each
    // call.
    for (const Case& c : cases) {
        host.currentSubscription = c.subscription;
        host.currentUser = c.user;
        EXPECT_EQ(billing.currency(), QLatin1String(c.currency));
    }
    // An active subscription without billing details has no currency to offer, so the choice falls
    // through to the preference.
    Subscription unbilled = subscription(Status::active, QStringLiteral("GBP"));
    unbilled.billing.reset();
    host.currentSubscription = unbilled;
    host.currentUser = userPreferring(QStringLiteral("NGN"));
    EXPECT_EQ(billing.currency(), QStringLiteral("NGN"));
}

// Filtering matches the currency exactly, and cards that aren't default keep the order the server
// gave: ngn-1, ngn-default, ngn-2 becomes ngn-default, ngn-1, ngn-2. Lower-case ngn finds nothing.
TEST_F(BillingLoad, CardsOfACurrencyPutDefaultCardsFirst) {
    answerCatalogue(QJsonArray{cardJson("usd-default", "USD", true), cardJson("ngn-1", "NGN", false),
                               cardJson("ngn-default", "NGN", true), cardJson("ngn-2", "NGN", false)});
    await(billing.load());

    QStringList ids;
    for (const SavedCard& card : billing.cards(QStringLiteral("NGN")))
        ids.append(card.id);
    EXPECT_EQ(ids, QStringList({"ngn-default", "ngn-1", "ngn-2"}));
    EXPECT_TRUE(billing.cards(QStringLiteral("ngn")).isEmpty());
    EXPECT_TRUE(billing.cards(QStringLiteral("GBP")).isEmpty());
}

TEST_F(BillingLoad, CheckoutTextsReadTheLoadedCatalogueAndTheAccount) {
    // Prices are formatted by locale, so it is fixed here to make the expected texts hold on any
    // machine.
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    answerCatalogue(QJsonArray{});
    Location london;
    london.code = QStringLiteral("gb-lon");
    london.city = QStringLiteral("London");
    london.country = QStringLiteral("United Kingdom");
    host.currentLocations = {london};
    Subscription yearly = subscription(Subscription::Status::active, QStringLiteral("USD"));
    yearly.billing->interval = BillingInterval::year;
    host.currentSubscription = yearly;
    // The interval is left out on purpose: the yearly subscription then decides which price is
    // looked up.
    CheckoutOrder order{CheckoutOrder::Kind::subscribe, QStringLiteral("USD"), QStringLiteral("plus")};

    EXPECT_EQ(CheckoutOrderTexts::of(billing).detail(order),
              QStringLiteral("Your plan starts as soon as the payment lands."))
        << "nothing loaded yet";
    await(billing.load());
    // Built after the load, so these texts see the catalogue that the earlier ones lacked.
    const CheckoutOrderTexts texts = CheckoutOrderTexts::of(billing);

    EXPECT_EQ(texts.detail(order), QStringLiteral("More for you"));
    EXPECT_EQ(texts.priceLine(order), std::nullopt) << "the plan has no yearly price";
    // An interval in the order goes before the subscription's. The plan's monthly price is 1000 in
    // minor units, which reads as $10/mo.
    order.interval = BillingInterval::month;
    EXPECT_EQ(texts.priceLine(order), QStringLiteral("$10/mo"));
    // No interval here either, but the add-on is sold by the month only, so its 500 minor units
    // read as $5/mo despite the yearly subscription.
    const CheckoutOrder ip{CheckoutOrder::Kind::dedicatedIP,
                           QStringLiteral("USD"),
                           std::nullopt,
                           std::nullopt,
                           std::nullopt,
                           std::nullopt,
                           std::nullopt,
                           QStringLiteral("gb-lon")};
    EXPECT_EQ(texts.locationName(QStringLiteral("gb-lon")), QStringLiteral("London, United Kingdom"));
    EXPECT_EQ(texts.priceLine(ip), QStringLiteral("$5/mo")) << "a monthly-only add-on keeps its period";
}
