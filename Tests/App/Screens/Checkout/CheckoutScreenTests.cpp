// What the checkout sheet shows and does, without widgets, against a local service each test
// scripts: the review's choices, the checkout's creation and its failures, the payment page, the
// status poll and the settling of a paid checkout.

#include "../../Model/AccountService.h"

#include "Screens/Checkout/CheckoutScreen.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"
#include "Billing/CheckoutOrderTexts.h"
#include "Links/Links.h"
#include "Links/WebHandoffLink.h"
#include "Support/ManualClock.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUrlQuery>

#include <chrono>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using S = CheckoutScreen;

const QString kCreate = QStringLiteral("/v1/checkout");
const QString kRead = QStringLiteral("/v1/checkout/chk_1");
const QString kCards = QStringLiteral("/v1/payment-methods");
const QString kHandoff = QStringLiteral("/v1/auth/handoff");
const QString kTeams = QStringLiteral("/v1/teams/billing");

QJsonObject cardJson(const char* id, bool isDefault) {
    return {{"brand", "visa"},       {"currency", "USD"}, {"expMonth", 4},          {"expYear", 2029},
            {"gateway", "paystack"}, {"id", id},          {"isDefault", isDefault}, {"last4", "4242"}};
}

// A checkout as the service writes it; one that charges a saved card names it.
QJsonObject checkoutJson(const char* status, bool chargesSavedCard = true,
                         std::optional<QString> failureReason = std::nullopt) {
    QJsonObject body{{"createdAt", "2027-05-01T09:30:00Z"},
                     {"currency", "USD"},
                     {"gateway", "paystack"},
                     {"grossMinor", 9588},
                     {"id", "chk_1"},
                     {"kind", "subscribe"},
                     {"lines", QJsonArray{QJsonObject{{"label", "Plus, yearly"}, {"amountMinor", 9588}}}},
                     {"method", "card"},
                     {"netMinor", 9588},
                     {"status", status},
                     {"vatMinor", 0},
                     {"vatRateBp", 0}};
    if (chargesSavedCard)
        body.insert("card", QJsonObject{{"savedCardId", "pm_usd"}});
    if (failureReason)
        body.insert("failureReason", *failureReason);
    return body;
}

// The signed-in account with two saved USD cards, reviewing a yearly Plus plan in dollars.
class CheckoutScreenTest : public AccountTest {
protected:
    CheckoutScreenTest() {
        await(model->startSession());
        server.on("GET", kCards,
                  data(200, QJsonArray{cardJson("pm_usd", true), cardJson("pm_other", false)}));
        billing = std::make_unique<BillingModel>(model->billingHost());
    }
    ~CheckoutScreenTest() override {
        screen.reset();
        billing.reset();
    }

    void open(CheckoutOrder::Kind kind = CheckoutOrder::Kind::subscribe) {
        CheckoutOrder order{.kind = kind,
                            .currency = QStringLiteral("USD"),
                            .planCode = QStringLiteral("plus"),
                            .interval = BillingInterval::year};
        screen = std::make_unique<CheckoutScreen>(*model, *billing, order, polls);
        ASSERT_TRUE(eventually([&] { return screen->cardID().has_value(); })) << "the saved cards never came";
    }
    qsizetype count(const QByteArray& method, const QString& path) const {
        return server.requests(method, path).size();
    }
    static void settle() { QCoreApplication::processEvents(); }
    bool eventually(const std::function<bool()>& condition) {
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        for (int turns = 0; turns < 200 && !condition(); ++turns) {
            settle();
            if (!condition())
                received.wait(25);
        }
        return condition();
    }
    // The poll's own clock, apart from the model's.
    ManualClock polls{QDateTime(QDate(2027, 5, 1), QTime(9, 30), Qt::UTC)};
    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<CheckoutScreen> screen;
};

TEST_F(CheckoutScreenTest, TheReviewFollowsTheChoiceAndAnnouncesOnlyWhatChanged) {
    open();
    CheckoutReview review = screen->review();
    EXPECT_EQ(screen->cardID(), QStringLiteral("pm_usd")) << "the default card comes first";
    ASSERT_EQ(review.rows.size(), 3);
    EXPECT_TRUE(review.rows[0].selected);
    EXPECT_EQ(review.mainLabel, QStringLiteral("Pay Now"));
    EXPECT_FALSE(review.showsSaveCard);
    EXPECT_FALSE(review.showsVAT);

    QSignalSpy announced(screen.get(), &S::reviewChanged);
    screen->choose(std::nullopt);
    review = screen->review();
    EXPECT_EQ(review.mainLabel, QStringLiteral("Continue to Payment"));
    EXPECT_TRUE(review.showsSaveCard);
    EXPECT_TRUE(review.rows[2].selected);
    EXPECT_FALSE(review.rows[0].selected);
    EXPECT_EQ(announced.count(), 1);
    // The model's ticks change nothing the review shows.
    model->setRefreshing(true);
    model->setRefreshing(false);
    settle();
    EXPECT_EQ(announced.count(), 1);

    // Back to a card: the one chosen before the partner's page is chosen again.
    screen->choose(QStringLiteral("pm_other"));
    EXPECT_TRUE(screen->review().rows[1].selected);
    EXPECT_EQ(screen->review().mainLabel, QStringLiteral("Pay Now"));
}

// Each way the creation fails leaves the review as it was, the choices kept and the button free.
TEST_F(CheckoutScreenTest, AFailedCreationSaysWhyAndKeepsTheChoices) {
    const struct {
        const char* name;
        ScriptedResponse answer;
        CheckoutOrder::Kind kind;
        std::optional<QString> error;
    } cases[] = {
        // An answer the client can't read: no problem of the service's, as a dropped connection is not.
        {"unreadable", ScriptedResponse{201, {{"Content-Type", "application/json"}}, "{", {}},
         CheckoutOrder::Kind::subscribe,
         QStringLiteral("Couldn't start the payment. Check your connection and try again.")},
        {"paused", ScriptedResponse::problem(409, "web_payments_paused"), CheckoutOrder::Kind::subscribe,
         std::nullopt},
        {"phone", ScriptedResponse::problem(403, "phone_unverified"), CheckoutOrder::Kind::trial,
         QStringLiteral("A free trial needs a verified phone number. Add one on your profile first.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", kCreate, c.answer);
        open(c.kind);
        screen->choose(QStringLiteral("pm_other"));
        screen->setSaveCard(false);
        QSignalSpy busy(screen.get(), &S::busyChanged);
        screen->startPayment();
        ASSERT_TRUE(eventually([&] { return !screen->busy(); }));
        EXPECT_EQ(busy.count(), 2) << "busy while it ran, and only then";
        ASSERT_TRUE(screen->error().has_value());
        if (c.error) {
            EXPECT_EQ(*screen->error(), *c.error);
        }
        EXPECT_EQ(screen->review().error, screen->error());
        EXPECT_TRUE(std::holds_alternative<S::Review>(screen->step()));
        EXPECT_EQ(screen->cardID(), QStringLiteral("pm_other"));
        EXPECT_FALSE(screen->saveCard());
        EXPECT_TRUE(screen->review().mainEnabled);
        // A trial is made without a card, whatever was chosen.
        const QJsonObject sent = server.requests("POST", kCreate).last().json().object();
        EXPECT_EQ(sent.contains("savedCardId"), c.kind != CheckoutOrder::Kind::trial)
            << sent.keys().join(',').toStdString();
    }
}

// A refusal until the person confirms who they are asks for the confirmation instead of a text; once
// given, the same payment starts again.
TEST_F(CheckoutScreenTest, AStepUpAsksAndTheConfirmationStartsThePaymentAgain) {
    const ScriptedResponse stepUp =
        ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm it's you"));
    server.sequence("POST", kCreate,
                    {stepUp, stepUp, ScriptedResponse{201, {{"Content-Type", "application/json"}}, "{", {}}});
    open();
    QSignalSpy asked(screen.get(), &S::stepUpRequested);
    screen->startPayment();
    ASSERT_TRUE(eventually([&] { return asked.count() == 1 && !screen->busy(); }));
    EXPECT_TRUE(screen->steppingUp());
    EXPECT_EQ(screen->error(), std::nullopt);

    screen->finishStepUp(false);
    settle();
    EXPECT_EQ(count("POST", kCreate), 1) << "closed without confirming, nothing is retried";
    EXPECT_FALSE(screen->steppingUp());

    screen->startPayment();
    ASSERT_TRUE(eventually([&] { return asked.count() == 2; }));
    screen->finishStepUp(true);
    ASSERT_TRUE(eventually([&] { return count("POST", kCreate) == 3 && !screen->busy(); }));
    EXPECT_TRUE(screen->error().has_value());
}

// A checkout the service paid at once shows its result, and the account, the cards and the teams'
// billing are brought up to date; when the refresh fails the result stays what it was.
TEST_F(CheckoutScreenTest, APaidCheckoutIsShownAndSettledEvenWhenTheRefreshFails) {
    server.on("POST", kCreate, data(201, checkoutJson("paid")));
    server.on("GET", QStringLiteral("/v1/subscription"), ScriptedResponse::problem(500, "internal"));
    open();
    const qsizetype cardLoads = count("GET", kCards);
    const qsizetype teamsLoads = count("GET", kTeams);
    screen->startPayment();
    ASSERT_TRUE(eventually([&] { return std::holds_alternative<S::Done>(screen->step()); }));
    EXPECT_TRUE(screen->done().success);
    EXPECT_EQ(screen->done().title, QStringLiteral("Payment received"));
    EXPECT_EQ(screen->done().body, CheckoutOrderTexts::title(screen->order()) +
                                       QStringLiteral(" is yours. A receipt is on its way to your email."));
    EXPECT_EQ(polls.activeTimerCount(), 0) << "nothing to poll";
    EXPECT_TRUE(eventually([&] {
        return count("GET", kTeams) > teamsLoads && count("GET", kCards) > cardLoads;
    })) << "the cards and the teams' billing were not reloaded";
    EXPECT_TRUE(screen->done().success);
    EXPECT_FALSE(screen->done().offersRetry);
}

// The sheet may go while the checkout is being created: what the service paid is still settled,
// only nothing of it is shown.
TEST_F(CheckoutScreenTest, ACheckoutPaidAfterTheSheetWentIsStillSettled) {
    server.on("POST", kCreate, data(201, checkoutJson("paid")));
    server.hold("POST", kCreate);
    open();
    const qsizetype cardLoads = count("GET", kCards);
    screen->startPayment();
    ASSERT_TRUE(eventually([&] { return count("POST", kCreate) == 1; }));
    screen.reset();
    server.release("POST", kCreate);
    EXPECT_TRUE(eventually([&] { return count("GET", kCards) > cardLoads; }))
        << "the payment was not settled";
}

// Paid on the partner's page: its address is the dashboard's page of the checkout, signed in when
// the service hands a sign-in over, and plain when it refuses.
TEST_F(CheckoutScreenTest, ThePartnersPageOpensSignedInOrPlainWhenTheHandoffFails) {
    server.on("POST", kCreate, data(201, checkoutJson("awaiting_payment", false)));
    const QUrl plain = paymentPageURL(Links::dashboard(), QStringLiteral("chk_1"));
    const struct {
        const char* name;
        ScriptedResponse handoff;
        std::optional<QString> token;
    } cases[] = {
        {"signed in", data(200, QJsonObject{{"token", "hand-off"}, {"expiresAt", "2027-05-01T09:31:00Z"}}),
         QStringLiteral("hand-off")},
        {"refused", ScriptedResponse::problem(500, "internal"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", kHandoff, c.handoff);
        open();
        screen->choose(std::nullopt);
        screen->startPayment();
        ASSERT_TRUE(eventually([&] { return std::holds_alternative<S::Paying>(screen->step()); }));
        const S::Paying paying = std::get<S::Paying>(screen->step());
        ASSERT_TRUE(paying.page.has_value());
        QUrl page = *paying.page;
        EXPECT_EQ(QUrlQuery(page).queryItemValue(WebHandoffLink::queryName), c.token.value_or(QString()));
        QUrlQuery query(page);
        query.removeAllQueryItems(WebHandoffLink::queryName);
        page.setQuery(query);
        EXPECT_EQ(page, plain);
        EXPECT_EQ(QUrlQuery(plain).queryItemValue("step"), QStringLiteral("pay"));
        EXPECT_EQ(screen->amount(), (Money{9588, QStringLiteral("USD")}).formattedFull());
        EXPECT_FALSE(screen->busy());
        EXPECT_EQ(polls.activeTimerCount(), 1) << "the poll waits";
    }
}

// The poll asks every 3 seconds, through failed requests, until the service settles the checkout;
// an expired one is a result with the service's reason, and trying again keeps every choice.
TEST_F(CheckoutScreenTest, ThePollOutlastsFailuresAndEndsWithTheResult) {
    server.on("POST", kCreate, data(201, checkoutJson("awaiting_payment")));
    server.sequence("GET", kRead,
                    {ScriptedResponse::problem(500, "internal"), data(200, checkoutJson("processing")),
                     data(200, checkoutJson("expired", true, QStringLiteral("The bank did not answer.")))});
    open();
    screen->choose(QStringLiteral("pm_other"));
    screen->startPayment();
    ASSERT_TRUE(eventually([&] { return std::holds_alternative<S::Paying>(screen->step()); }));
    EXPECT_EQ(std::get<S::Paying>(screen->step()).page, std::nullopt) << "the service charges the card";
    for (int request = 1; request <= 2; ++request) {
        polls.advance(S::kPollInterval);
        ASSERT_TRUE(eventually([&] {
            return count("GET", kRead) == request && polls.activeTimerCount() == 1;
        })) << request;
        EXPECT_TRUE(std::holds_alternative<S::Paying>(screen->step()));
        EXPECT_EQ(screen->polls(), request);
    }
    polls.advance(S::kPollInterval);
    ASSERT_TRUE(eventually([&] { return std::holds_alternative<S::Done>(screen->step()); }));
    EXPECT_EQ(polls.activeTimerCount(), 0);
    EXPECT_FALSE(screen->done().success);
    EXPECT_EQ(screen->done().title, QStringLiteral("Payment timed out"));
    EXPECT_EQ(screen->done().body, QStringLiteral("The bank did not answer."));

    screen->tryAgain();
    EXPECT_TRUE(std::holds_alternative<S::Review>(screen->step()));
    EXPECT_EQ(screen->cardID(), QStringLiteral("pm_other"));
}

// Closing the sheet while it waits for the verdict stops the poll: no request is made after it.
TEST_F(CheckoutScreenTest, APaymentLeftOnItsPageStopsAskingWithTheSheet) {
    server.on("POST", kCreate, data(201, checkoutJson("awaiting_payment")));
    server.on("GET", kRead, data(200, checkoutJson("awaiting_payment")));
    open();
    screen->startPayment();
    ASSERT_TRUE(eventually([&] { return std::holds_alternative<S::Paying>(screen->step()); }));
    polls.advance(S::kPollInterval);
    ASSERT_TRUE(eventually([&] { return count("GET", kRead) == 1 && polls.activeTimerCount() == 1; }));
    screen.reset();
    EXPECT_EQ(polls.activeTimerCount(), 0);
    polls.advance(S::kPollInterval * 3);
    settle();
    EXPECT_EQ(count("GET", kRead), 1);
}

} // namespace
} // namespace corvane::test
