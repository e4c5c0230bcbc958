/*
 * Checks the model that previews run on: built by one call, it must already hold the sample
 * account's user, devices, locations, IPs, sessions and settings, with the phase and connection
 * state the caller passed. The counts here mirror the sample data, so a change there has to be
 * made here too.
 */
#include "Model/AppModel.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include "Secrets/SecretStore.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(PreviewModelTest, FillsTheModelWithTheSampleAccount) {
    const auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()),
                                         AppModel::Phase::ready, QStringLiteral("mac-9"));
    EXPECT_EQ(model->phase(), AppModel::Phase::ready);
    EXPECT_EQ(model->user(), PreviewData::user());
    EXPECT_EQ(model->deviceID(), QStringLiteral("mac-9"));
    // The device identifier must be in the secret store as well as in the model, so that code
    // reading either finds the same one.
    EXPECT_EQ(model->secrets()->read(Secret::deviceID), QByteArray("mac-9"));
    EXPECT_EQ(model->devices().used, 4);
    EXPECT_EQ(model->fetchedLocations().size(), 5);
    EXPECT_EQ(model->dedicatedIPs().size(), 5);
    EXPECT_EQ(model->teamMembers().value(QStringLiteral("t1")).size(), 4);
    EXPECT_EQ(model->sessions().size(), 4);
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Connected>());
    // The status is optional, and the next line dereferences it.
    ASSERT_TRUE(model->tunnelStatus());
    EXPECT_EQ(model->tunnelStatus()->bytesReceived, 1'288'490'188u);
    EXPECT_EQ(model->target(), PreviewData::target());
    EXPECT_EQ(model->preferences().pinnedDedicatedIPs(),
              (QSet<QString>{QStringLiteral("d1"), QStringLiteral("d2")}));
    EXPECT_EQ(model->preferences().trustedNetworkList().size(), 2);
    // The fourth address carries the warning, and only it scores below 100.
    EXPECT_EQ(model->dedicatedIPs()[3].healthScore, 80);
    EXPECT_EQ(model->dedicatedIPs()[3].checks[3].result, HealthCheck::Result::warn);
    EXPECT_EQ(model->dedicatedIPs()[0].checks[3].result, HealthCheck::Result::pass);
}

TEST(PreviewModelTest, EveryPreviewStartsFromEmptySettings) {
    // The first preview stays alive with its changed favourites while the second is made. If they
    // shared stored settings, the second would show us-va instead of the sample's own favourite.
    const auto first = AppModel::preview();
    first->preferences().setFavouriteLocations({QStringLiteral("us-va")});
    const auto second = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::signedOut);
    EXPECT_EQ(second->preferences().favouriteLocations(), QSet<QString>{QStringLiteral("gb-lon-paid")});
    EXPECT_EQ(second->phase(), AppModel::Phase::signedOut);
}

} // namespace
} // namespace corvane
