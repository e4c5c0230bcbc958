#include "Views/Billing/BillingSheet.h"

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

using BillingSheetCensusTest = test::ViewTest;

// Built once, the sheet only updates: the model's ticks, a switch of place and a sign-out and in
// make no widget in any of its sections.
TEST_F(BillingSheetCensusTest, TheSheetMakesNoWidgetAfterItsFirstBuild) {
    std::unique_ptr<AppModel> model = AppModel::preview();
    Subscription plan = test::sampleSubscription();
    plan.billing->scheduledChange =
        ScheduledPlanChange{QStringLiteral("standard"), BillingInterval::month, {}};
    model->simulateNoPlan(plan);
    BillingModel billing(model->billingHost());
    {
        BillingSheet sheet(*model, billing);
        sheet.resize(BillingSheet::kSize);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.loaded(); }, 10'000));
        billing.setCards(test::sampleCards());
        billing.setTeamsBilling(test::sampleTeamsBilling(3, 5));
        test::settle();
        WidgetCensus census;
        test::liveThroughAMinute(*model);
        EXPECT_EQ(census.made(), 0) << census.list().toStdString();
    }
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

} // namespace
} // namespace corvane
