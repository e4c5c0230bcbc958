/*
 * Runs the updater against feeds from a local server and watches which feed is asked and which
 * version is reported as ready. makeUpdater writes the feed addresses and key into a bundle and
 * hands it over with the fixture's preferences. Tests script the feeds, await the controller's
 * runCheck and then read the result. Without a key there is no controller, so that has to be ruled
 * out before runCheck is called.
 */
#include "Shell/AppUpdater.h"

#include "Defaults/Defaults.h"
#include "Preferences/Preferences.h"
#include "Updater/AppcastFeed.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

using namespace corvane;
using corvane::platform::Bundle;
using corvane::platform::Defaults;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;

namespace {

const QString kSuite = QStringLiteral("group.test.updater");
// Base64 of 32 equal bytes, which is enough for an updater to be created.
const QString kSomeKey = QString::fromLatin1(QByteArray(32, '\x07').toBase64());

// An empty build gives a channel without items, meaning nothing to offer. "101" gives one item
// with version 101 and the display version "3.101". The signature is 64 filler bytes, and the
// version is still reported as ready.
QByteArray feedWith(const QString& build) {
    QByteArray xml = "<rss xmlns:c=\"" + platform::updater::feedNamespace.toUtf8() + "\"><channel>";
    if (!build.isEmpty())
        xml += "<item><c:version>" + build.toUtf8() + "</c:version><c:shortVersionString>3." +
               build.toUtf8() +
               "</c:shortVersionString><enclosure url=\"https://u.example/a.tar.gz\" c:edSignature=\"" +
               QByteArray(64, 'x').toBase64() + "\"/></item>";
    return xml + "</channel></rss>";
}

class AppUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored preferences outlast a test, so they are cleared before Preferences is made.
        // Otherwise the beta choice set by one test could carry over to the next.
        Defaults::removePersistentDomain(kSuite);
        preferences = std::make_unique<Preferences>(Defaults::suite(kSuite), ServerScope());
    }

    // An empty key or beta feed is still written as an entry with empty text, so those tests cover
    // empty entries and not missing ones.
    std::unique_ptr<AppUpdater> makeUpdater(const QString& key, const QString& betaFeed = {}) {
        // The running build is 100, so the item with build 101 counts as newer.
        QJsonObject info{{QStringLiteral("CFBundleVersion"), QStringLiteral("100")},
                         {QStringLiteral("CorvaneVPNUpdateFeedURL"),
                          server.baseUrl().toString() + QStringLiteral("/appcast.xml")},
                         {QStringLiteral("CorvaneVPNUpdatePublicKey"), key},
                         {QStringLiteral("CorvaneVPNBetaFeedURL"), betaFeed}};
        platform::updater::UpdaterSettings settings;
        settings.bundle = Bundle(info, {}, QStringLiteral("/nonexistent/CorvaneVPN"));
        // The updater takes the preferences by reference; the fixture owns them and outlives the
        // updater.
        return std::make_unique<AppUpdater>(*preferences, std::move(settings));
    }

    LocalHTTPServer server;
    std::unique_ptr<Preferences> preferences;
};

TEST_F(AppUpdaterTest, WithoutAKeyThereIsNoUpdater) {
    auto updater = makeUpdater(QString());
    EXPECT_FALSE(updater->canCheckForUpdates());
    EXPECT_FALSE(updater->controller());
    updater->checkForUpdates(); // does nothing
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AppUpdaterTest, ReadyVersionFollowsTheLatestCheck) {
    server.on("GET", QStringLiteral("/appcast.xml"),
              ScriptedResponse{200, {}, feedWith(QStringLiteral("101"))});
    auto updater = makeUpdater(kSomeKey);
    // Stops the test here if there is no updater, since controller() is dereferenced below.
    ASSERT_TRUE(updater->canCheckForUpdates());
    QSignalSpy changes(updater.get(), &AppUpdater::readyVersionChanged);
    test::await(updater->controller()->runCheck(false));
    // The display version is reported, not the build number 101.
    EXPECT_EQ(updater->readyVersion(), QStringLiteral("3.101"));

    // The item is gone from the feed, so the next check must withdraw the version found before.
    server.on("GET", QStringLiteral("/appcast.xml"), ScriptedResponse{200, {}, feedWith(QString())});
    test::await(updater->controller()->runCheck(false));
    EXPECT_FALSE(updater->readyVersion());
    // One signal when the version appears and one when it goes.
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(AppUpdaterTest, BetaFeedIsAskedOnlyWhenWantedAndConfigured) {
    server.on("GET", QStringLiteral("/appcast.xml"), ScriptedResponse{200, {}, feedWith(QString())});
    server.on("GET", QStringLiteral("/beta/appcast.xml"), ScriptedResponse{200, {}, feedWith(QString())});
    const QString beta = server.baseUrl().toString() + QStringLiteral("/beta/appcast.xml");

    auto updater = makeUpdater(kSomeKey, beta);
    test::await(updater->controller()->runCheck(false));
    // Set after the updater was made and used by its next check, so the feed is chosen for each
    // check and not fixed at creation.
    preferences->setBetaUpdates(true);
    test::await(updater->controller()->runCheck(false));
    // The first check went to the default feed and the second to the beta feed, one request each.
    EXPECT_EQ(server.requests("GET", QStringLiteral("/appcast.xml")).size(), 1);
    EXPECT_EQ(server.requests("GET", QStringLiteral("/beta/appcast.xml")).size(), 1);

    // An empty beta entry counts as none: the default feed even with beta updates on.
    auto withoutBeta = makeUpdater(kSomeKey, QString());
    test::await(withoutBeta->controller()->runCheck(false));
    EXPECT_EQ(server.requests("GET", QStringLiteral("/appcast.xml")).size(), 2);
}

} // namespace
