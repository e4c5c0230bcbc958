// A whole checkout against the development service: review, pay with the saved card, the poll to
// the result, and the account refreshed with what was bought.

#include "Views/Checkout/CheckoutSheet.h"

#include "ServiceAccount.h"

#include "ViewTestSupport.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"
#include "Support/ManualClock.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

namespace corvane {
namespace {

constexpr int kWaitMs = 10'000;

using CheckoutServiceTest = test::ViewTest;

// Pays with the saved card and follows the poll to its result, as a person waits for it.
void payWithSavedCard(CheckoutSheet& sheet, ManualClock& clock) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, kWaitMs))
        << "no saved USD card";
    auto* pay = sheet.findChild<QAbstractButton*>(QStringLiteral("checkout.pay"));
    ASSERT_TRUE(pay);
    pay->click();

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::holds_alternative<CheckoutScreen::Paying>(sheet.screen()->step()); }, kWaitMs))
        << (sheet.screen()->error() ? sheet.screen()->error()->toStdString()
                                    : std::string("still reviewing"));
    const CheckoutScreen::Paying paying = std::get<CheckoutScreen::Paying>(sheet.screen()->step());
    EXPECT_EQ(paying.page, std::nullopt) << "the service charges the saved card itself";
    EXPECT_TRUE(paying.checkout.chargesSavedCard);

    for (int request = 0;
         request < 5 && !std::holds_alternative<CheckoutScreen::Done>(sheet.screen()->step()); ++request) {
        ASSERT_EQ(clock.activeTimerCount(), 1);
        clock.advance(std::chrono::seconds(3));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return clock.activeTimerCount() == 1 ||
                       std::holds_alternative<CheckoutScreen::Done>(sheet.screen()->step());
            },
            kWaitMs));
    }
    ASSERT_TRUE(std::holds_alternative<CheckoutScreen::Done>(sheet.screen()->step()));
    EXPECT_EQ(std::get<CheckoutScreen::Done>(sheet.screen()->step()).checkout.status, Checkout::Status::paid);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "the poll ended with the paying step";
}

// A paid checkout refreshes the account, then the cards, then the teams' billing, the last of
// them after what a test checks: each test lets it end, so that nothing is left waiting on the
// service once the test has gone.
void waitForTheRefreshAfterPaying(const AppModel& model, const BillingModel& billing) {
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model.refreshing() && billing.teamsBilling().has_value(); }, kWaitMs))
        << "the refresh after the payment never reached the teams' billing";
}

TEST_F(CheckoutServiceTest, PaysWithTheSavedCardAndRefreshesTheAccount) {
    test::ServiceAccount account;
    ASSERT_TRUE(account.isReady());
    AppModel& model = account.model();
    ASSERT_TRUE(model.subscription());
    ASSERT_EQ(model.subscription()->planCode, QStringLiteral("standard"));
    BillingModel billing(model.billingHost());

    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::subscribe;
    order.currency = QStringLiteral("USD");
    order.planCode = QStringLiteral("plus");
    order.interval = BillingInterval::year;
    ManualClock clock(QDateTime::currentDateTimeUtc());
    CheckoutSheet sheet(model, billing, order, clock);
    // With the saved card loaded, the button pays at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.screen()->cardID().has_value(); }, kWaitMs))
        << "no saved USD card";
    auto* pay = sheet.findChild<QAbstractButton*>(QStringLiteral("checkout.pay"));
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->text(), QStringLiteral("Pay Now"));
    payWithSavedCard(sheet, clock);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model.subscription() && model.subscription()->planCode == QStringLiteral("plus"); },
        kWaitMs))
        << "the account was not refreshed";
    EXPECT_EQ(model.subscription()->billing->interval, BillingInterval::year);
    waitForTheRefreshAfterPaying(model, billing);
}

// "Five more devices" bought: every place that tells the device limit reads the new one.
TEST_F(CheckoutServiceTest, BoughtDevicesRaiseTheDeviceLimit) {
    test::ServiceAccount account;
    ASSERT_TRUE(account.isReady());
    AppModel& model = account.model();
    ASSERT_TRUE(model.access());
    const qint64 limit = model.devices().limit;
    ASSERT_EQ(model.access()->deviceLimit, limit);
    BillingModel billing(model.billingHost());

    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::addon;
    order.currency = QStringLiteral("USD");
    order.addon = AddonCode::extraDevices;
    order.quantity = 1;
    ManualClock clock(QDateTime::currentDateTimeUtc());
    CheckoutSheet sheet(model, billing, order, clock);
    payWithSavedCard(sheet, clock);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.devices().limit == limit + 5; }, kWaitMs))
        << "the limit still reads " << model.devices().limit;
    EXPECT_EQ(model.access()->deviceLimit, limit + 5);
    waitForTheRefreshAfterPaying(model, billing);
}

} // namespace
} // namespace corvane
