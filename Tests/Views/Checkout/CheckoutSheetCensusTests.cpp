#include "Views/Checkout/CheckoutSheet.h"

#include "../../App/Screens/Billing/BillingSamples.h"
#include "../Support/CensusMoments.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"

#include "TunnelCommandsSettled.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"

#include <gtest/gtest.h>

#include <QTest>

namespace corvane {
namespace {

using CheckoutSheetCensusTest = test::ViewTest;

// Built once, the review only updates: the model's ticks, a switch of place and a sign-out and in
// make no widget, whatever the order's words and price read from the account.
TEST_F(CheckoutSheetCensusTest, TheReviewMakesNoWidgetAfterItsFirstBuild) {
    std::unique_ptr<AppModel> model = AppModel::preview();
    model->setSubscription(test::sampleSubscription(QStringLiteral("card"), QStringLiteral("NGN")));
    BillingModel billing(model->billingHost());
    billing.setCards(test::sampleCards());
    CheckoutOrder plan{.kind = CheckoutOrder::Kind::changePlan,
                       .currency = QStringLiteral("NGN"),
                       .planCode = QStringLiteral("plus"),
                       .interval = BillingInterval::month};
    {
        CheckoutSheet sheet(*model, billing, plan);
        sheet.resize(CheckoutSheet::kReviewSize);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sheet.findChild<QWidget*>(QStringLiteral("checkout.card.pm_ngn2")) != nullptr; },
            10'000));
        test::settle();
        WidgetCensus census;
        test::liveThroughAMinute(*model);
        EXPECT_EQ(census.made(), 0) << census.list().toStdString();
    }
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

} // namespace
} // namespace corvane
