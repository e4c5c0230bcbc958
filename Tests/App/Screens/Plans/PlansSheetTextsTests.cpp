/*
 * Feeds hand-made plans, subscriptions and previews to the PlansSheetTexts functions and compares
 * the cards, orders and confirmations they return, with no server or screen involved. The helpers
 * build plans priced in USD minor units, which the tests share as constants. One table covers the
 * cards by account state; the other tests cover what a button orders and what follows once a
 * switch is priced.
 */
#include "../../../Views/Plans/PlansData.h"

#include "Screens/Plans/PlansSheetTexts.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
namespace T = PlansSheetTexts;
using Action = T::MainButton::Action;
using Variant = PlansSheetTexts::MainButton::Variant;

namespace {

Plan makePlan(const QString& code, const QString& name, qint64 trialDays, QList<PlanPrice> prices) {
    Plan plan;
    plan.code = code;
    plan.name = name;
    plan.trialDays = trialDays;
    plan.prices = std::move(prices);
    return plan;
}

// Amounts are in minor units: 499 is 4.99 dollars. Prices of one plan share an id, so the two of
// Plus are both plus-price and differ by interval and amount.
PlanPrice price(const QString& plan, BillingInterval interval, qint64 minor,
                std::optional<qint64> perMember = {}) {
    PlanPrice p{
        plan + QStringLiteral("-price"), plan, interval, {minor, QStringLiteral("USD")}, std::nullopt};
    if (perMember)
        p.perMember = Money{*perMember, QStringLiteral("USD")};
    return p;
}

const Plan kStandard = makePlan("standard", "Standard", 7, {price("standard", BillingInterval::month, 499)});
// The one plan here with a yearly price. Standard shown by the year therefore has no amount and a
// disabled button.
const Plan kPlus =
    makePlan("plus", "Plus", 7,
             {price("plus", BillingInterval::month, 999), price("plus", BillingInterval::year, 9588)});
// 2000 is the price and 1000 the share per member; the card shows the latter.
const Plan kTeams = makePlan("teams", "Teams", 14, {price("teams", BillingInterval::month, 2000, 1000)});

// Formats through Money, as an expected text that doesn't spell out the currency format.
std::optional<QString> usd(qint64 minor) {
    return Money{minor, QStringLiteral("USD")}.formatted();
}

// Three states: only a known false offers the trial. Used and unknown both leave the link off the
// card.
User trialUser(std::optional<bool> used) {
    User user;
    user.trialUsed = used;
    return user;
}

} // namespace

// A web subscription with billing details makes its own plan and interval current and the other
// plans a switch, except Teams, which is chosen anew.
TEST(PlansSheetTextsTest, CardsByAccount) {
    const auto plusMonthly = webSubscription("plus", BillingInterval::month);
    // Without billing details the interval is unknown, so even the subscribed plan gets a switch
    // button instead of being marked current.
    Subscription noDetails = plusMonthly;
    noDetails.billing.reset();
    WebPayments paused;
    paused.enabled = false;
    struct Case {
        const char* name;
        Plan plan;
        // Filled in order: subscription, user, web payments, interval, currency, busy. Rows that
        // stop early use the defaults, which show the monthly USD price.
        T::Situation situation;
        // Filled in order: current, amount, period, button, trial link, whether the trial is
        // enabled. The button holds its text, variant, enabled flag and action.
        T::PlanCard card;
    };
    // A trial link can be absent or merely disabled. A used trial or a running web subscription
    // removes it; paused payments or a store's billing keep the text but disable it, along with
    // the main button. A missing price disables the main button alone.
    const Case cases[] = {
        {"new account, plus",
         kPlus,
         {std::nullopt, trialUser(false)},
         {false,
          usd(999),
          "/mo",
          {"Choose Plus", Variant::cta, true, Action::choose},
          "Try 7 Days Free",
          true}},
        {"new account, teams: no trial, per member",
         kTeams,
         {std::nullopt, trialUser(false)},
         {false,
          usd(1000),
          "/mo per member",
          {"Choose Teams", Variant::outline, true, Action::choose},
          {},
          false}},
        {"trial used",
         kStandard,
         {std::nullopt, trialUser(true)},
         {false, usd(499), "/mo", {"Choose Standard", Variant::outline, true, Action::choose}, {}, false}},
        {"trial unknown",
         kStandard,
         {std::nullopt, trialUser(std::nullopt)},
         {false, usd(499), "/mo", {"Choose Standard", Variant::outline, true, Action::choose}, {}, false}},
        {"no price this year: disabled, trial still offered",
         kStandard,
         {std::nullopt, trialUser(false), std::nullopt, BillingInterval::year},
         {false,
          {},
          "",
          {"Choose Standard", Variant::outline, false, Action::choose},
          "Try 7 Days Free",
          true}},
        {"current plan",
         kPlus,
         {plusMonthly, trialUser(false)},
         {true, usd(999), "/mo", {"Your Plan", Variant::outline, false, Action::none}, {}, false}},
        {"same plan, other interval: a switch",
         kPlus,
         {plusMonthly, trialUser(false), std::nullopt, BillingInterval::year},
         {false, usd(9588), "/yr", {"Switch to Plus", Variant::cta, true, Action::switchPlan}, {}, false}},
        {"subscribed, teams is chosen, not switched",
         kTeams,
         {plusMonthly, trialUser(false)},
         {false,
          usd(1000),
          "/mo per member",
          {"Choose Teams", Variant::outline, true, Action::choose},
          {},
          false}},
        {"no billing details: never current",
         kPlus,
         {noDetails, trialUser(false)},
         {false, usd(999), "/mo", {"Switch to Plus", Variant::cta, true, Action::switchPlan}, {}, false}},
        {"busy",
         kStandard,
         {plusMonthly, trialUser(false), std::nullopt, BillingInterval::month, "USD", true},
         {false, usd(499), "/mo", {"Checking…", Variant::outline, false, Action::switchPlan}, {}, false}},
        {"cancelled is like none",
         kPlus,
         {webSubscription("plus", BillingInterval::month, Subscription::Status::canceled), trialUser(false)},
         {false,
          usd(999),
          "/mo",
          {"Choose Plus", Variant::cta, true, Action::choose},
          "Try 7 Days Free",
          true}},
        {"store billed",
         kPlus,
         {webSubscription("plus", BillingInterval::month, Subscription::Status::active, "google_play"),
          trialUser(false)},
         {false,
          usd(999),
          "/mo",
          {"Choose Plus", Variant::cta, false, Action::choose},
          "Try 7 Days Free",
          false}},
        {"payments paused",
         kPlus,
         {std::nullopt, trialUser(false), paused},
         {false,
          usd(999),
          "/mo",
          {"Choose Plus", Variant::cta, false, Action::choose},
          "Try 7 Days Free",
          false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const T::PlanCard card = T::card(c.plan, c.situation);
        // Compares whole cards. The printed fields help to find a difference, but current, variant
        // and action are compared without being printed.
        EXPECT_EQ(card, c.card) << card.amount.value_or("-").toStdString() << " " << card.period.toStdString()
                                << " " << card.button.text.toStdString() << " " << card.button.enabled << " "
                                << card.trialLink.value_or("-").toStdString() << " " << card.trialEnabled;
    }
    EXPECT_EQ(T::title(T::changeableSubscription(plusMonthly)), "Change your plan");
    // A subscription billed by a store can't be changed here, so the title is the one for an
    // account without any.
    EXPECT_EQ(T::title(T::changeableSubscription(webSubscription("plus", BillingInterval::month,
                                                                 Subscription::Status::active, "app_store"))),
              "Choose a plan");
}

TEST(PlansSheetTextsTest, OrdersOfEachButton) {
    // Teams has no yearly or naira price above, yet the order carries both: the selection is
    // passed on without looking up a price.
    CheckoutOrder teams = T::chooseOrder(kTeams, BillingInterval::year, "NGN");
    EXPECT_EQ(teams.kind, CheckoutOrder::Kind::subscribe);
    EXPECT_EQ(teams.currency, "NGN");
    EXPECT_EQ(teams.interval, BillingInterval::year);
    EXPECT_EQ(teams.memberCount, 2);
    // Only a plan sold per member gets a member count; for Plus it stays unset.
    EXPECT_EQ(T::chooseOrder(kPlus, BillingInterval::month, "USD").memberCount, std::nullopt);

    const CheckoutOrder trial = T::trialOrder(kPlus, "USD");
    EXPECT_EQ(trial.kind, CheckoutOrder::Kind::trial);
    EXPECT_EQ(trial.planCode, "plus");
    EXPECT_EQ(trial.interval, std::nullopt);

    // A change stays in the currency the subscription is billed in: NGN wins over the USD passed
    // in. The passed currency counts only when there are no billing details, as with the copy
    // below.
    Subscription naira = webSubscription("standard", BillingInterval::month);
    naira.billing->amount.currency = QStringLiteral("NGN");
    EXPECT_EQ(T::changeOrder(kPlus, BillingInterval::year, naira, "USD").currency, "NGN");
    Subscription bare = naira;
    bare.billing.reset();
    const CheckoutOrder change = T::changeOrder(kPlus, BillingInterval::year, bare, "USD");
    EXPECT_EQ(change.kind, CheckoutOrder::Kind::changePlan);
    EXPECT_EQ(change.currency, "USD");
}

// A change that applies at once is confirmed as such, never as one waiting for the renewal.
TEST(PlansSheetTextsTest, OnlyAScheduledChangeIsConfirmedForTheRenewal) {
    const QDateTime renewal(QDate(2026, 4, 1), QTime(12, 0), Qt::UTC);
    const auto preview = [&](bool immediate, qint64 proration) {
        return PlanChangePreview{
            "standard", BillingInterval::month, {499, "USD"}, {proration, "USD"}, immediate, renewal};
    };
    // The immediate flag decides first, then the sign of the amount. Immediate with 500 due goes
    // to the checkout, while 0 or a credit of 200 needs only a yes. A scheduled change waits for
    // the renewal even with 700.
    EXPECT_EQ(T::switchStep(preview(true, 500)), T::SwitchStep::checkout);
    EXPECT_EQ(T::switchStep(preview(true, 0)), T::SwitchStep::confirmNow);
    EXPECT_EQ(T::switchStep(preview(true, -200)), T::SwitchStep::confirmNow);
    EXPECT_EQ(T::switchStep(preview(false, 0)), T::SwitchStep::confirmAtRenewal);
    EXPECT_EQ(T::switchStep(preview(false, 700)), T::SwitchStep::confirmAtRenewal);

    const auto plus = webSubscription("plus", BillingInterval::month);
    const T::Confirmation later = T::confirmation(kStandard, preview(false, 0), plus);
    EXPECT_EQ(later.title, "Switch to Standard at your next renewal?");
    // Only the text around the renewal date is checked, so the test doesn't depend on how the date
    // is written.
    EXPECT_TRUE(later.message.startsWith("You keep Plus until "));
    EXPECT_TRUE(later.message.endsWith(", then pay " + *usd(499) + "/mo."));
    EXPECT_EQ(later.button, "Switch at Renewal");
    // With no subscription there is no plan name to show, so the message falls back to "your
    // plan".
    EXPECT_TRUE(
        T::confirmation(kStandard, preview(false, 0), std::nullopt).message.startsWith("You keep your plan"));

    // Nothing due and a credit must read the same, with no mention of a renewal in title or
    // message.
    for (const qint64 proration : {0, -200}) {
        const T::Confirmation now = T::confirmation(kStandard, preview(true, proration), plus);
        EXPECT_FALSE(now.title.contains("renewal")) << now.title.toStdString();
        EXPECT_FALSE(now.message.contains("renewal")) << now.message.toStdString();
        EXPECT_EQ(now.title, "Switch to Standard now?");
        EXPECT_EQ(now.button, "Switch Now");
    }
}
