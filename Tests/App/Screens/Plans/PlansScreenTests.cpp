/*
 * Drives a PlansScreen and its BillingModel against scripted server answers and checks the cards,
 * signals and requests that result. The fixture signs in, scripts the catalogue and web payments,
 * then builds the two objects. Tests script further answers before the call that asks for them,
 * load the screen, act on it and wait on signal spies, since prices and changes arrive through the
 * event loop.
 */
#include "../../../Views/Plans/PlansData.h"
#include "../../Model/AccountService.h"

#include "Screens/Plans/PlansScreen.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"
#include "Preferences/ConnectTarget.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace corvane::test {
namespace {

// Upper bound for a wait, not a delay: waiting ends as soon as the signal or condition comes.
constexpr int kTimeoutMs = 10000;

// Prices a switch to Standard by the month. The two parameters decide what the screen does next:
// immediate with 250 to pay leads to the checkout, the other pairs used here to a question.
QJsonObject previewJson(bool immediate, qint64 prorationMinor) {
    return {{"planCode", "standard"},
            {"interval", "month"},
            {"currency", "USD"},
            {"amountMinor", 499},
            {"prorationMinor", prorationMinor},
            {"immediate", immediate},
            {"effectiveAt", "2026-06-01T12:00:00Z"}};
}

// The subscription after a change that waits for the renewal: planCode is still plus although the
// test asked for standard.
QJsonObject changedJson() {
    return {{"addons", QJsonArray()},
            {"amountMinor", 499},
            {"cancelAtPeriodEnd", false},
            {"currency", "USD"},
            {"currentPeriodEnd", "2026-06-01T12:00:00Z"},
            {"currentPeriodStart", "2026-05-01T12:00:00Z"},
            {"deviceLimit", 10},
            {"id", "sub-1"},
            {"interval", "month"},
            {"planCode", "plus"},
            {"priceId", "plus-month-USD"},
            {"renewMethod", "card"},
            {"status", "active"}};
}

// The signed-in account (whose person prefers naira) before the plans sheet, with the catalogue
// of Standard, Plus and Teams and web payments on.
class PlansScreenTest : public AccountTest {
protected:
    // The answers are scripted before the billing model and the screen exist, so a request from
    // either finds one.
    PlansScreenTest() {
        await(model->startSession());
        server.on("GET", QStringLiteral("/v1/plans"), data(200, plansJSON()));
        answerWebPayments(true, QString());
        billing = std::make_unique<BillingModel>(model->billingHost());
        screen = std::make_unique<PlansScreen>(*model, *billing);
    }
    // The screen refers to the billing model, so it goes first, and both go while the base class's
    // model and server still exist.
    ~PlansScreenTest() override {
        screen.reset();
        billing.reset();
    }

    void answerWebPayments(bool enabled, const QString& notice) {
        server.on("GET", QStringLiteral("/v1/web-payments"),
                  data(200, QJsonObject{{"enabled", enabled},
                                        {"notice", notice},
                                        {"appStoreUrl", ""},
                                        {"googlePlayUrl", ""}}));
    }
    // Loads as showing the sheet does.
    void load() {
        // wait() counts only signals that come after it starts, so this needs loaded to be emitted
        // from the event loop, not inside load(). A timeout ends this helper alone; the test body
        // runs on with the failure recorded.
        QSignalSpy loaded(screen.get(), &PlansScreen::loaded);
        screen->load();
        ASSERT_TRUE(loaded.wait(kTimeoutMs));
    }
    // Searches the screen's current cards on each call, so a test sees the effect of its last
    // action. An unknown code records a failure and gives an empty card, which lets the remaining
    // checks run.
    PlanShown shown(const char* code) const {
        for (const PlanShown& plan : screen->plans())
            if (plan.plan.code == QLatin1String(code))
                return plan;
        ADD_FAILURE() << "no card for " << code;
        return {};
    }
    static void settle() { QCoreApplication::processEvents(); }

    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<PlansScreen> screen;
};

// Follows one screen from before loading, when it has no cards, through changes of currency,
// interval and an unrelated setting.
TEST_F(PlansScreenTest, LoadsInThePersonsCurrencyAndAnnouncesOnlyWhatChanged) {
    EXPECT_TRUE(screen->loading());
    EXPECT_TRUE(screen->plans().isEmpty());
    EXPECT_EQ(screen->title(), QStringLiteral("Choose a plan"));
    load();
    EXPECT_FALSE(screen->loading());
    EXPECT_EQ(screen->currency(), QStringLiteral("NGN"));
    EXPECT_EQ(screen->interval(), BillingInterval::month);
    ASSERT_EQ(screen->plans().size(), 3);
    EXPECT_TRUE(shown("standard").card.amount.has_value());
    EXPECT_FALSE(shown("plus").card.amount.has_value()) << "Plus has no price in naira";
    EXPECT_FALSE(shown("plus").card.button.enabled);
    EXPECT_FALSE(screen->changing());
    EXPECT_FALSE(screen->error().has_value());

    // Created after load(), so the counts cover only the changes below: one for the currency, a
    // second for the year, and none for setting the same year again.
    QSignalSpy plans(screen.get(), &PlansScreen::plansChanged);
    QSignalSpy title(screen.get(), &PlansScreen::titleChanged);
    QSignalSpy loading(screen.get(), &PlansScreen::loadingChanged);
    screen->setCurrency(QStringLiteral("USD"));
    EXPECT_EQ(plans.count(), 1);
    EXPECT_EQ(shown("plus").card.amount, QStringLiteral("$9.99"));
    screen->setInterval(BillingInterval::year);
    EXPECT_EQ(plans.count(), 2);
    EXPECT_EQ(shown("plus").card.period, QStringLiteral("/yr"));
    screen->setInterval(BillingInterval::year);
    // A model change that touches no card, title or notice announces nothing.
    model->setTarget(ConnectTarget::location(QStringLiteral("gb-lon")));
    // Lets queued updates run first; otherwise the unchanged counts below could be read too early
    // and prove nothing.
    settle();
    EXPECT_EQ(plans.count(), 2);
    EXPECT_EQ(title.count() + loading.count(), 0);
}

// The order takes the interval and currency from the screen's selection, so both are set before
// the buttons are used.
TEST_F(PlansScreenTest, ChoosingAndTryingAskForTheCheckoutOfWhatIsShown) {
    load();
    screen->setCurrency(QStringLiteral("USD"));
    screen->setInterval(BillingInterval::year);
    QSignalSpy checkout(screen.get(), &PlansScreen::checkoutRequested);
    screen->choose(QStringLiteral("teams"));
    screen->trial(QStringLiteral("standard"));
    screen->choose(QStringLiteral("gone"));
    ASSERT_EQ(checkout.count(), 2) << "a plan that is not listed opens nothing";
    // The first index picks the signal, the second its argument: 0 is the Teams order, 1 the
    // Standard trial.
    const auto order = checkout.at(0).at(0).value<CheckoutOrder>();
    EXPECT_EQ(order.kind, CheckoutOrder::Kind::subscribe);
    EXPECT_EQ(order.planCode, QStringLiteral("teams"));
    EXPECT_EQ(order.interval, BillingInterval::year);
    EXPECT_EQ(order.currency, QStringLiteral("USD"));
    // No number was picked here; a Teams order starts at two members.
    EXPECT_EQ(order.memberCount, 2);
    EXPECT_EQ(checkout.at(1).at(0).value<CheckoutOrder>().kind, CheckoutOrder::Kind::trial);
}

// Each round scripts a new price, switches from Plus to Standard and checks that exactly one of
// the two signals comes.
TEST_F(PlansScreenTest, ASwitchIsPricedThenGoesToTheCheckoutOrIsPutToThePerson) {
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    load();
    EXPECT_TRUE(screen->changing());
    EXPECT_EQ(screen->title(), QStringLiteral("Change your plan"));
    EXPECT_TRUE(shown("plus").card.current);

    struct Case {
        bool immediate;
        qint64 proration;
        bool checkout;
        const char* question;
    };
    // Immediate with 250 to pay opens the checkout. A change at renewal, or an immediate one with
    // nothing to pay, asks the person, and the end of the title tells the two questions apart.
    for (const Case& c : {Case{true, 250, true, ""}, Case{false, 0, false, "at your next renewal?"},
                          Case{true, 0, false, "now?"}}) {
        SCOPED_TRACE(c.question);
        server.on("GET", QStringLiteral("/v1/subscription/preview"),
                  data(200, previewJson(c.immediate, c.proration)));
        // New spies in every round, so their counts start at zero.
        QSignalSpy checkout(screen.get(), &PlansScreen::checkoutRequested);
        QSignalSpy asked(screen.get(), &PlansScreen::confirmationRequested);
        screen->switchTo(QStringLiteral("standard"));
        // Busy is set within switchTo() itself, before any answer can arrive, and the card's
        // button shows it at once.
        EXPECT_TRUE(screen->busy());
        EXPECT_EQ(shown("standard").card.button.text, QStringLiteral("Checking…"));
        // Ignored while the first is being priced. Three rounds with two calls each must therefore
        // leave three preview requests, not six.
        screen->switchTo(QStringLiteral("standard"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->busy(); }, kTimeoutMs));
        EXPECT_EQ(checkout.count(), c.checkout ? 1 : 0);
        EXPECT_EQ(asked.count(), c.checkout ? 0 : 1);
        if (c.checkout)
            EXPECT_EQ(checkout.at(0).at(0).value<CheckoutOrder>().kind, CheckoutOrder::Kind::changePlan);
        else
            EXPECT_TRUE(asked.at(0).at(0).value<PlansSheetTexts::Confirmation>().title.endsWith(
                QLatin1String(c.question)));
    }
    EXPECT_EQ(server.requests("GET", QStringLiteral("/v1/subscription/preview")).size(), 3)
        << "a second click while pricing asks again";
}

// confirmSwitch() acts only on a question that has been put and not yet answered. Of the three
// calls here, the first comes before the question and the last after it was used up, so one
// request is sent.
TEST_F(PlansScreenTest, AConfirmedChangeIsSentOnceAndClosesTheSheet) {
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    server.on("GET", QStringLiteral("/v1/subscription/preview"), data(200, previewJson(false, 0)));
    server.on("POST", QStringLiteral("/v1/subscription/change"), data(200, changedJson()));
    load();
    QSignalSpy asked(screen.get(), &PlansScreen::confirmationRequested);
    QSignalSpy closed(screen.get(), &PlansScreen::closeRequested);
    screen->confirmSwitch();
    screen->switchTo(QStringLiteral("standard"));
    ASSERT_TRUE(asked.wait(kTimeoutMs));
    screen->confirmSwitch();
    screen->confirmSwitch();
    ASSERT_TRUE(closed.wait(kTimeoutMs));
    const auto changes = server.requests("POST", QStringLiteral("/v1/subscription/change"));
    ASSERT_EQ(changes.size(), 1) << "nothing is sent before the question, nor twice after it";
    // The request carries the target plan and interval, not those of the current subscription.
    EXPECT_EQ(changes[0].json()["planCode"].toString(), QStringLiteral("standard"));
    EXPECT_EQ(changes[0].json()["interval"].toString(), QStringLiteral("month"));
}

// Fails first the pricing, then the change itself. Neither closes the sheet, and after the first
// the card can be used again.
TEST_F(PlansScreenTest, FailuresShowTheirSentenceAndLeaveTheCardsUsable) {
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    load();
    QSignalSpy closed(screen.get(), &PlansScreen::closeRequested);
    QSignalSpy asked(screen.get(), &PlansScreen::confirmationRequested);
    QSignalSpy error(screen.get(), &PlansScreen::errorChanged);

    // The service's own sentence, or the screen's when it sent none.
    server.on("GET", QStringLiteral("/v1/subscription/preview"),
              ScriptedResponse::problem(400, "plan_unavailable",
                                        QStringLiteral("That plan can't be switched to now.")));
    screen->switchTo(QStringLiteral("standard"));
    // errorChanged can also announce that an error was cleared, so the error itself must be
    // present too.
    ASSERT_TRUE(error.wait(kTimeoutMs) && screen->error());
    EXPECT_EQ(screen->error(), QStringLiteral("That plan can't be switched to now."));
    EXPECT_FALSE(screen->busy());
    EXPECT_TRUE(shown("standard").card.button.enabled);
    EXPECT_EQ(asked.count(), 0);

    server.on("GET", QStringLiteral("/v1/subscription/preview"), data(200, previewJson(false, 0)));
    // An answer that can't be read has no words of its own.
    server.on("POST", QStringLiteral("/v1/subscription/change"), ScriptedResponse{200, {}, "not json"});
    screen->switchTo(QStringLiteral("standard"));
    EXPECT_FALSE(screen->error().has_value()) << "a new switch clears the last failure";
    ASSERT_TRUE(asked.wait(kTimeoutMs));
    screen->confirmSwitch();
    ASSERT_TRUE(error.wait(kTimeoutMs) && screen->error());
    // The preview was for a change at renewal, so the fallback is the sentence for scheduling.
    EXPECT_EQ(screen->error(), PlansSheetTexts::scheduleFailed);
    EXPECT_EQ(closed.count(), 0);
}

// Both answers are replaced before load(). The loaded signal must come even when the catalogue
// fails, or load() would time out.
TEST_F(PlansScreenTest, ACatalogueThatFailsStopsLoadingWithItsSentence) {
    server.on("GET", QStringLiteral("/v1/plans"), ScriptedResponse{500, {}, "down"});
    answerWebPayments(false, QStringLiteral("Card payments are paused while we change providers."));
    load();
    EXPECT_FALSE(screen->loading());
    EXPECT_EQ(screen->error(), billing->loadError());
    // The comparison above would also hold with both errors empty; this rules that out.
    ASSERT_TRUE(screen->error().has_value());
    // The notice comes from the web payments answer, so it appears although the catalogue failed.
    // Paused payments don't count as billing by a store.
    EXPECT_EQ(screen->pausedNotice(), QStringLiteral("Card payments are paused while we change providers."));
    EXPECT_FALSE(screen->storeBilled());
}

} // namespace
} // namespace corvane::test
