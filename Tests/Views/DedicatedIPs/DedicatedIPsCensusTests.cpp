#include "../Support/CensusMoments.h"
#include "../Support/Settle.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"

#include "Views/DedicatedIPs/DedicatedIPsPage.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include "Kit/Controls/Toggle.h"

#include "AwaitTask.h"

#include <QAbstractButton>

using namespace corvane;

namespace {

using DedicatedIPsCensus = test::ViewTest;
using test::settle;

// The page is made once: a minute of status polls, a switch of place, an address changing state,
// a pin, another row opened and a sign-out make no widget; the addresses that come back once
// signed in again make their rows, and only those.
TEST_F(DedicatedIPsCensus, MakesNoWidgetAfterItsFirstBuildButRowsForAddressesThatArrived) {
    auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
    BillingModel billing{model->billingHost()};
    DedicatedIPsPage page(*model, billing, QStringLiteral("d1"));
    page.resize(760, 1500);
    page.show();
    settle();
    WidgetCensus census;

    test::aMinuteOfStatus(*model);
    const QList<DedicatedIP> ips = model->dedicatedIPs();
    ASSERT_GE(ips.size(), 3);
    model->setTarget(ConnectTarget::dedicatedIP(ips[1].id, ips[1].locationCode));
    settle();
    QList<DedicatedIP> changed = ips;
    changed[2].status = DedicatedIP::Status::quarantined;
    model->setDedicatedIPs(changed);
    settle();
    page.findChild<ToggleSwitch*>(QStringLiteral("pin-d1"))->click();
    settle();
    page.findChild<QAbstractButton*>(QStringLiteral("ipHeader-d2"))->click();
    settle();
    const std::optional<User> user = model->user();
    model->setDedicatedIPs({});
    model->setUser(std::nullopt);
    settle();
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();

    model->setUser(user);
    model->setDedicatedIPs(ips);
    settle();
    int arrivals = 0;
    for (const DedicatedIP& ip : ips) {
        const auto* row = page.findChild<QWidget*>(QStringLiteral("ipRow-") + ip.id);
        ASSERT_NE(row, nullptr) << ip.id.toStdString();
        // The row with what it holds, and the divider over it.
        arrivals += 2 + int(row->findChildren<QWidget*>().size());
    }
    EXPECT_EQ(census.made(), arrivals) << census.list().toStdString();
}

} // namespace
