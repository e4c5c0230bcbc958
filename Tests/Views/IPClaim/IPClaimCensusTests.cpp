#include "../Support/CensusMoments.h"
#include "../Support/Settle.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"

#include "Views/IPClaim/ClaimDedicatedIPView.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"

#include "AwaitTask.h"

#include <QAbstractButton>
#include <QTest>

using namespace corvane;

namespace {

using IPClaimCensus = test::ViewTest;
using test::settle;

// The sheet is made once: a minute of status polls, a switch of place, a sign-out and back, a
// choice and a failed claim make no widget; a place that starts taking dedicated IPs makes its
// row, and only that.
TEST_F(IPClaimCensus, MakesNoWidgetAfterItsFirstBuildButARowForAPlaceThatArrived) {
    auto model = AppModel::preview();
    BillingModel billing{model->billingHost()};
    QList<Location> locations = model->fetchedLocations();
    const auto later = std::find_if(locations.begin(), locations.end(),
                                    [](const Location& location) { return !location.supportsDedicated; });
    const auto offered = std::find_if(locations.begin(), locations.end(),
                                      [](const Location& location) { return location.supportsDedicated; });
    ASSERT_NE(later, locations.end());
    ASSERT_NE(offered, locations.end());
    ClaimDedicatedIPView sheet(*model, billing, ClaimKind::included);
    sheet.resize(ClaimDedicatedIPView::kSize);
    sheet.show();
    settle();
    WidgetCensus census;

    test::liveThroughAMinute(*model, {.elsewhere = offered->code});
    sheet.findChild<QAbstractButton*>(QStringLiteral("claim.location.") + offered->code)->click();
    settle();
    sheet.findChild<QAbstractButton*>(QStringLiteral("claim.main"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.busy(); }, 10'000));
    settle();
    EXPECT_TRUE(sheet.error().has_value());
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();

    later->supportsDedicated = true;
    const QString code = later->code;
    model->setFetchedLocations(locations);
    settle();
    const auto* row = sheet.findChild<QWidget*>(QStringLiteral("claim.location.") + code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(census.made(), 1 + int(row->findChildren<QWidget*>().size())) << census.list().toStdString();
}

} // namespace
