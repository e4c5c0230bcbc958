/*
 * Drives the screen that asks for a newer build, with an update check that talks to a local HTTP
 * server. The fixture's first check leaves an update required, and each test then builds its own
 * screen on that state. Updating goes through the model's updater if it can check, else through an
 * archive address derived from the bundle's feed. Repeated checks show how the label, the busy
 * state and the need follow the server's answers.
 */
#include "Screens/UpdateRequired/UpdateRequiredScreen.h"

#include "Model/AppModel.h"
#include "Shell/AppUpdateCheck.h"
#include "Shell/AppUpdating.h"

#include "AwaitTask.h"
#include "Bundle/Bundle.h"
#include "LocalHTTPServer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

struct FakeUpdater : AppUpdating {
    bool can = true;
    int checks = 0;
    bool canCheckForUpdates() const override { return can; }
    std::optional<QString> readyVersion() const override { return std::nullopt; }
    void checkForUpdates() override { ++checks; }
};

// The minimum is sent as the latest build too, so one number decides the outcome.
ScriptedResponse versions(qint64 minBuild) {
    return ScriptedResponse::json(
        200,
        QJsonDocument(QJsonObject{{"data", QJsonObject{{"minBuild", minBuild}, {"latestBuild", minBuild}}}}));
}

// Build 100 of version 2.3, whose feed has an archive beside it, while the service asks for 200.
class UpdateRequiredScreenTest : public ::testing::Test {
protected:
    // Members are ready by now, so the check can run to its end here: build 100 is below 200,
    // which makes the update required.
    UpdateRequiredScreenTest() {
        server.on("GET", path, versions(200));
        await(check.check(true));
    }

    const QString path = QStringLiteral("/v1/apps/linux/versions");
    // Declared before the check, whose address is read from this server while it is constructed;
    // the bundle it points to must come earlier as well.
    LocalHTTPServer server;
    platform::Bundle bundle{
        QJsonObject{{"CFBundleShortVersionString", "2.3"},
                    {"CFBundleVersion", "100"},
                    {"CorvaneVPNUpdateFeedURL", "https://updates.corvanevpn.com/linux/appcast.xml"}},
        {}};
    std::unique_ptr<AppModel> model = AppModel::preview();
    AppUpdateCheck check{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), nullptr, &bundle};
};

TEST_F(UpdateRequiredScreenTest, UpdatesThroughTheUpdaterThatCanCheckElseOpensTheArchive) {
    UpdateRequiredScreen screen(*model, check, bundle);
    EXPECT_EQ(screen.version(), QStringLiteral("Version 2.3 (100)"));
    EXPECT_TRUE(screen.canUpdate());
    QSignalSpy opened(&screen, &UpdateRequiredScreen::openRequested);
    // With no updater set, the feed's /linux/appcast.xml becomes /linux/CorvaneVPN.tar.gz: same
    // folder, other file name.
    screen.startUpdate();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toUrl().path(), QStringLiteral("/linux/CorvaneVPN.tar.gz"));

    auto updater = std::make_shared<FakeUpdater>();
    QSignalSpy canUpdate(&screen, &UpdateRequiredScreen::canUpdateChanged);
    model->setUpdater(updater);
    // Lets a queued change arrive, so that the count of zero below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(canUpdate.count(), 0) << "it could update before as well";
    screen.startUpdate();
    EXPECT_EQ(updater->checks, 1);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(UpdateRequiredScreenTest, WithoutAnUpdaterOrAFeedThereIsNothingToUpdateWith) {
    const platform::Bundle noFeed{QJsonObject{{"CFBundleVersion", "100"}}, {}};
    UpdateRequiredScreen screen(*model, check, noFeed);
    EXPECT_FALSE(screen.canUpdate());
    QSignalSpy opened(&screen, &UpdateRequiredScreen::openRequested);
    screen.startUpdate();
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(UpdateRequiredScreenTest, ACheckSaysCheckingUntilItsAnswerAndAFailureChangesNothing) {
    UpdateRequiredScreen screen(*model, check, bundle);
    server.on("GET", path, ScriptedResponse{500, {}, {}, {}});
    QSignalSpy checking(&screen, &UpdateRequiredScreen::checkingChanged);
    screen.checkAgain();
    EXPECT_TRUE(screen.checking());
    EXPECT_EQ(screen.checkLabel(), QStringLiteral("Checking…"));
    // Asked while the first is still open, so it must send nothing; the two requests counted below
    // are the fixture's and the first one here.
    screen.checkAgain();
    ASSERT_TRUE(checking.wait(10000));
    EXPECT_FALSE(screen.checking());
    EXPECT_EQ(screen.checkLabel(), QStringLiteral("Check Again"));
    EXPECT_EQ(check.need(), AppUpdateNeed::required);
    EXPECT_EQ(server.requests("GET", path).size(), 2) << "one check at a time";

    // Build 100 is above 50, so this answer lifts the requirement.
    server.on("GET", path, versions(50));
    QSignalSpy need(&check, &AppUpdateCheck::needChanged);
    screen.checkAgain();
    ASSERT_TRUE(need.wait(10000));
    EXPECT_EQ(check.need(), AppUpdateNeed::none);
}

} // namespace
} // namespace corvane::test
