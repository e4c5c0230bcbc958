// The checkout sheet against a local service each test scripts: a checkout opened first thing in
// a new session, and the status poll's confirmation requests.

#include "Views/Checkout/CheckoutSheet.h"

#include "../Plans/PlansData.h"
#include "../Support/ServiceModelFixture.h"

#include "AwaitTask.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Text/Text.h"
#include "Support/ManualClock.h"

#include <gtest/gtest.h>

#include <QTest>

namespace corvane::test {
namespace {

// A saved card as the service sends it. Only the id varies, which lets a test tell one account's
// cards from another's; the currency matches the USD orders below.
QJsonObject card(const QString& id) {
    return {{"brand", "visa"},       {"currency", "USD"}, {"expMonth", 4},     {"expYear", 2029},
            {"gateway", "paystack"}, {"id", id},          {"isDefault", true}, {"last4", "4242"}};
}

QJsonObject webPayments(bool enabled, const QString& notice) {
    return {{"enabled", enabled}, {"notice", notice}, {"appStoreUrl", ""}, {"googlePlayUrl", ""}};
}

using CheckoutServedTest = BareServiceModelTest;

// The plans survive the reset while the account's part does not, so finding plans present does not
// mean that the cards and payment state are loaded. The sheet has to fetch those itself, and the
// test proves it by changing both answers between the two sessions.
TEST_F(CheckoutServedTest, ACheckoutOpenedDirectlyLoadsTheNewAccountsCardsAndPaymentState) {
    answer("GET", "/plans", plansJSON());
    answer("GET", "/payment-methods", QJsonArray{card(QStringLiteral("pm_old"))});
    answer("GET", "/web-payments", webPayments(true, QString()));
    await(billing->load());
    ASSERT_FALSE(billing->plans().isEmpty());
    ASSERT_TRUE(billing->accountLoaded());

    // The session ends and another begins; nothing has loaded the billing data since.
    billing->reset();
    EXPECT_FALSE(billing->accountLoaded());
    EXPECT_FALSE(billing->plans().isEmpty()) << "the catalogue stays";
    const QString notice = QStringLiteral("Card payments are paused while we change providers.");
    // Set before the sheet is built, because building it starts the load. The card changes from
    // pm_old to pm_new, so a leftover from the first session would fail the check on the id.
    answer("GET", "/payment-methods", QJsonArray{card(QStringLiteral("pm_new"))});
    answer("GET", "/web-payments", webPayments(false, notice));

    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::subscribe;
    order.currency = QStringLiteral("USD");
    order.planCode = QStringLiteral("plus");
    order.interval = BillingInterval::year;
    CheckoutSheet sheet(*model, *billing, order);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, 10'000))
        << "no saved card shown";
    EXPECT_EQ(sheet.screen()->cardID(), QStringLiteral("pm_new"));
    QCoreApplication::processEvents();
    // Gathers over all notice cards, since the sheet may hold several; a card without a message is
    // passed over.
    bool paused = false;
    for (NoticeCard* card : sheet.findChildren<NoticeCard*>())
        paused |= card->message() && card->message()->fullText() == notice;
    EXPECT_TRUE(paused) << "no payments-paused notice";
    EXPECT_FALSE(sheet.findChild<CorvaneVPNButton*>(QStringLiteral("checkout.pay"))->isEnabled());
}

// A checkout that differs only in its status. The amounts agree with each other in minor units:
// one line of 9588, net 9588 plus VAT 0, gross 9588, which is 95.88 USD. The id must match the one
// in the scripted paths.
QJsonObject checkoutJson(const char* status) {
    return {{"createdAt", "2027-05-01T09:30:00Z"},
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
}

// Every twentieth status request asks the service to confirm the payment instead of only reading
// it; here the confirmation finds it paid.
TEST_F(CheckoutServedTest, TheTwentiethStatusRequestConfirms) {
    answer("GET", "/checkout/chk_1", checkoutJson("awaiting_payment"));
    answer("POST", "/checkout/chk_1/confirm", checkoutJson("paid"));
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::subscribe;
    order.currency = QStringLiteral("USD");
    order.planCode = QStringLiteral("plus");
    order.interval = BillingInterval::year;
    // The poll waits on this clock, so its three-second pauses pass only when the test advances
    // it.
    ManualClock clock(QDateTime::currentDateTimeUtc());
    CheckoutSheet sheet(*model, *billing, order, clock);
    Checkout checkout;
    checkout.id = QStringLiteral("chk_1");
    checkout.chargesSavedCard = true;
    checkout.gross = {9588, QStringLiteral("USD")};
    // Goes straight to the paying step, without a review or a payment request; the id is what ties
    // the sheet to the scripted answers.
    sheet.screen()->showStep(CheckoutScreen::Paying{checkout, std::nullopt});

    // The server records paths with the /v1 prefix, while the answers above are scripted without
    // it.
    const QString read = QStringLiteral("/v1/checkout/chk_1");
    const QString confirm = QStringLiteral("/v1/checkout/chk_1/confirm");
    for (qsizetype request = 1; request <= 19; ++request) {
        // One active timer means that the poll is waiting to ask again. Advancing three seconds
        // sends a request, and the timer comes back once the answer is handled, so the count of
        // reads is exact at each turn: 1 after the first, 19 after the last.
        ASSERT_EQ(clock.activeTimerCount(), 1) << request;
        clock.advance(std::chrono::seconds(3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clock.activeTimerCount() == 1; }, 10'000)) << request;
        ASSERT_EQ(server.requests("GET", read).size(), request);
    }
    EXPECT_TRUE(server.requests("POST", confirm).isEmpty());
    EXPECT_TRUE(std::holds_alternative<CheckoutScreen::Paying>(sheet.screen()->step()));

    // Nineteen turns took 57 seconds; this one, at 60, is the twentieth. The confirmation answers
    // paid, which moves the sheet to its last step, and the reads stay at 19 because the
    // confirmation replaces a read instead of joining it.
    clock.advance(std::chrono::seconds(3));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::holds_alternative<CheckoutScreen::Done>(sheet.screen()->step()); }, 10'000));
    EXPECT_EQ(server.requests("POST", confirm).size(), 1);
    EXPECT_EQ(server.requests("GET", read).size(), 19) << "the twentieth request is the confirmation";
    EXPECT_EQ(std::get<CheckoutScreen::Done>(sheet.screen()->step()).checkout.status, Checkout::Status::paid);
}

} // namespace
} // namespace corvane::test
