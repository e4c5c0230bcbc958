// Where the copy runs is read once per process (its first reading stays): a root view told by its
// host must not take that reading early, or a later one would keep a location that no longer holds.
// Its own process, so that no other test read the location first.

#include "Views/Main/RootScreen.h"
#include "Views/Main/RootView.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"

#include "Bundle/Bundle.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>

namespace corvane {
namespace {

using platform::Bundle;

class RootViewLocationTest : public test::ViewTest {};

TEST_F(RootViewLocationTest, AViewToldWhereTheCopyRunsLeavesTheProcessReadingForLater) {
    const Bundle saved = Bundle::main();
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::signedOut);
    BillingModel billing(model->billingHost());

    Bundle::setMain(Bundle(QJsonObject{}, QString(), QStringLiteral("/opt/elsewhere/CorvaneVPN")));
    {
        RootView told(*model, billing, RootEnvironment{.outsideApplications = false});
        EXPECT_EQ(told.screen(), RootScreen::signIn);
    }

    Bundle::setMain(
        Bundle(QJsonObject{}, QString(), QDir::homePath() + QStringLiteral("/Applications/CorvaneVPN")));
    RootView own(*model, billing, RootEnvironment{});
    EXPECT_EQ(own.screen(), RootScreen::signIn) << "the location was read before the bundle was in place";
    Bundle::setMain(saved);
}

} // namespace
} // namespace corvane
