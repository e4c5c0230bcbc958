// Desktop notifications through the notification service on the session bus.

#include "UserNotifications/RemoteNotifications.h"
#include "UserNotifications/UserNotificationCenter.h"

#include "AwaitTask.h"
#include "FakeNotificationService.h"
#include "LogCapture.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace corvane;
using namespace corvane::platform;

namespace {

// Pairs a notification center with a fake service on the session bus. The service is declared
// first because the center's initialiser asks it for its name, and it is destroyed last, so the
// center has its counterpart for its whole life.
class UserNotificationCenterTest : public ::testing::Test {
protected:
    test::FakeNotificationService service;
    UserNotificationCenter center{QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                  QStringLiteral("com.hollin.corvanevpn"), service.serviceName()};

    // Waits for the center's own count, which changes as it learns what is on screen. A test that
    // goes on to replace or click a notification needs this, as the service having received a call
    // does not yet mean that the center has handled the answer.
    bool waitUntilShown(qsizetype count) {
        return test::waitUntil(&center, &UserNotificationCenter::shownChanged,
                               [&] { return center.shownCount() == count; });
    }
};

} // namespace

TEST_F(UserNotificationCenterTest, ARequestIsShownWithItsTextsAndAClickAction) {
    center.add({QStringLiteral("connection"), QStringLiteral("Connected"),
                QStringLiteral("You're protected."),
                QVariantMap{{QStringLiteral("secret"), QStringLiteral("stays here")}}});
    ASSERT_TRUE(service.waitForNotifications(1));
    const auto& shown = service.notifications().first();
    EXPECT_EQ(shown.appName, QStringLiteral("CorvaneVPN"));
    EXPECT_EQ(shown.summary, QStringLiteral("Connected"));
    EXPECT_EQ(shown.body, QStringLiteral("You're protected."));
    // The list alternates keys and labels, so this is one action. The key "default" is the one
    // that notification services invoke when the notification itself is clicked.
    EXPECT_EQ(shown.actions, QStringList({QStringLiteral("default"), QStringLiteral("Open")}));
    // The whole map is compared, so this also proves that the request's user info is not sent over
    // the bus: the "secret" entry would show up here.
    EXPECT_EQ(shown.hints,
              QVariantMap({{QStringLiteral("desktop-entry"), QStringLiteral("com.hollin.corvanevpn")}}));
    // A timeout of -1 leaves it to the service how long the notification stays.
    EXPECT_EQ(shown.expireTimeout, -1);
}

// A place name from the service is shown as the text it is, whether the notification service
// reads markup in bodies or not; the title is plain text either way.
TEST(UserNotificationCenterMarkup, TextsFromOutsideAreShownAsTheyAre) {
    const QString place = QStringLiteral(R"(<b>Oslo</b> & <a href="https://evil.test">Bergen</a>)");
    // Only the angle brackets and the ampersand are replaced; the quotes stay as they are, since
    // they have no special meaning in text outside a tag.
    const QString escaped =
        QStringLiteral(R"(&lt;b&gt;Oslo&lt;/b&gt; &amp; &lt;a href="https://evil.test"&gt;Bergen&lt;/a&gt;)");
    for (const bool markup : {true, false}) {
        SCOPED_TRACE(markup);
        test::FakeNotificationService service;
        // The two lists differ in the markup entries, and "body-markup" is what tells the center
        // to escape. They are set before the first request so that the center can't see other
        // capabilities first.
        service.setCapabilities(markup ? QStringList{QStringLiteral("actions"), QStringLiteral("body"),
                                                     QStringLiteral("body-markup"),
                                                     QStringLiteral("body-hyperlinks")}
                                       : QStringList{QStringLiteral("actions"), QStringLiteral("body")});
        UserNotificationCenter center{QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                      QStringLiteral("com.hollin.corvanevpn"), service.serviceName()};
        center.add(
            {QStringLiteral("connection"), place, QStringLiteral("You're protected through ") + place, {}});
        center.add({QStringLiteral("other"), QStringLiteral("A & B"), QStringLiteral("1 < 2"), {}});
        ASSERT_TRUE(service.waitForNotifications(2));
        const auto& shown = service.notifications();
        EXPECT_EQ(shown[0].summary, place);
        // Escaping covers the whole body once, including the fixed words in front of the place,
        // while the title is compared unescaped in both rounds.
        EXPECT_EQ(shown[0].body, QStringLiteral("You're protected through ") + (markup ? escaped : place));
        EXPECT_EQ(shown[1].summary, QStringLiteral("A & B"));
        EXPECT_EQ(shown[1].body, markup ? QStringLiteral("1 &lt; 2") : QStringLiteral("1 < 2"));
    }
}

// How a body is written follows the daemon that owns the service's name now: the one that reads
// markup gets it escaped, and one that takes its place reading plain text gets the text as it is.
TEST(UserNotificationCenterMarkup, FollowsTheDaemonThatOwnsTheName) {
    // The process id keeps test runs that share a session bus from taking each other's name.
    const QString name = QStringLiteral("com.hollin.corvanevpn.test.Notifications.p%1.taken")
                             .arg(QCoreApplication::applicationPid());
    UserNotificationCenter center{QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                  QStringLiteral("com.hollin.corvanevpn"), name};
    QDBusServiceWatcher owner(name, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange);
    QSignalSpy owners(&owner, &QDBusServiceWatcher::serviceOwnerChanged);
    const auto takenOver = [&] {
        // Argument 2 of the signal is the new owner, and it is empty when a name is given up.
        // Looking at the last change for a non-empty owner therefore waits for a takeover and
        // passes over a release.
        return QTest::qWaitFor([&] { return !owners.isEmpty() && !owners.last().at(2).toString().isEmpty(); },
                               10000);
    };
    const NotificationRequest request{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("1 < 2"), {}};

    // Held by pointer so that it can be destroyed in the middle of the test, which gives the name
    // up for the next service.
    auto marking = std::make_unique<test::FakeNotificationService>(name);
    marking->setCapabilities({QStringLiteral("body"), QStringLiteral("body-markup")});
    ASSERT_TRUE(takenOver());
    center.add(request);
    ASSERT_TRUE(marking->waitForNotifications(1));
    EXPECT_EQ(marking->notifications().first().body, QStringLiteral("1 &lt; 2"));

    marking.reset();
    // Without this, the first service's takeover would still be the last recorded change and
    // takenOver would return at once, before the second service is known to own the name.
    owners.clear();
    test::FakeNotificationService plain(name);
    ASSERT_TRUE(takenOver());
    center.add(request);
    ASSERT_TRUE(plain.waitForNotifications(1));
    EXPECT_EQ(plain.notifications().first().body, QStringLiteral("1 < 2"));
}

// With no service to ask, a request is dropped with a warning and the next one asks again.
TEST(UserNotificationCenterMarkup, WithoutAServiceEachRequestAsksAndIsDropped) {
    // Created before the center so that no warning is missed.
    test::LogCapture log;
    UserNotificationCenter center{QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                  QStringLiteral("com.hollin.corvanevpn"),
                                  QStringLiteral("com.hollin.corvanevpn.test.NoService")};
    const auto warnings = [&] {
        return log.linesOf(QStringLiteral("com.hollin.corvanevpn.notifications")).size();
    };
    center.add({QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("a"), {}});
    // Waits for the warning because the answer from the bus arrives later. The second request goes
    // out only after that, so its own warning shows that the first failure was not remembered as
    // final.
    ASSERT_TRUE(QTest::qWaitFor([&] { return warnings() == 1; }, 10000));
    center.add({QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("b"), {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return warnings() == 2; }, 10000));
    EXPECT_EQ(center.shownCount(), 0);
}

TEST_F(UserNotificationCenterTest, ARequestWithTheSameIdentifierReplacesTheShownOne) {
    center.add({QStringLiteral("connection"), QStringLiteral("Connection dropped"), QStringLiteral("a"), {}});
    center.add({QStringLiteral("other"), QStringLiteral("Other"), QStringLiteral("b"), {}});
    // The center can only replace a notification whose id it knows, so both must be shown before
    // the third request is added.
    ASSERT_TRUE(waitUntilShown(2));
    center.add({QStringLiteral("connection"), QStringLiteral("Reconnected"), QStringLiteral("c"), {}});
    ASSERT_TRUE(service.waitForNotifications(3));
    const auto& posted = service.notifications();
    EXPECT_EQ(posted[2].replacesId, posted[0].id);
    EXPECT_EQ(posted[2].id, posted[0].id);
    // Three were posted but two are on screen: the third took the place and the id of the first.
    EXPECT_EQ(service.shown().size(), 2);

    // Once the person closed it, the next one is new.
    QSignalSpy changed(&center, &UserNotificationCenter::shownChanged);
    service.closeByUser(posted[0].id);
    // The center has to hear of the closing before the next request, or it would ask to replace a
    // notification that is gone. A replacesId of 0, as checked below, asks for a new one.
    ASSERT_TRUE(waitUntilShown(1));
    center.add({QStringLiteral("connection"), QStringLiteral("Connected"), QStringLiteral("d"), {}});
    ASSERT_TRUE(service.waitForNotifications(4));
    EXPECT_EQ(service.notifications()[3].replacesId, 0u);
}

TEST_F(UserNotificationCenterTest, AClickReturnsTheRequestsUserInfoOnlyWhenTheServiceSendsIt) {
    const QVariantMap userInfo{{QStringLiteral("messageId"), QStringLiteral("m-1")}};
    center.add({QStringLiteral("news"), QStringLiteral("News"), QStringLiteral("Body"), userInfo});
    ASSERT_TRUE(waitUntilShown(1));
    const uint id = service.notifications().first().id;
    QSignalSpy responded(&center, &UserNotificationCenter::responded);

    // Another client on the bus pretends to be the service: ignored. So is an id never posted.
    test::FakeNotificationService::forgeAction(QDBusConnection::sessionBus(), id, QStringLiteral("default"));
    const QDBusConnection impostor =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("notification-impostor"));
    test::FakeNotificationService::forgeAction(impostor, id, QStringLiteral("default"));
    // The bus handles each client's messages in order: once both had an answer from it, the forged
    // signals have reached this process and go out with the next events.
    impostor.interface()->isServiceRegistered(service.serviceName());
    QDBusConnection::sessionBus().interface()->isServiceRegistered(service.serviceName());
    // Delivers whatever has arrived, so the empty spy on the next line means that the forged
    // signals were ignored and not that they are still to come.
    QCoreApplication::processEvents();
    EXPECT_TRUE(responded.isEmpty());
    // This one does come from the real service, but with an id that the center never had. It is
    // sent before the valid click, so by the time the valid one is reported it has been handled,
    // and the count of 1 covers both.
    service.invokeAction(id + 100, QStringLiteral("default"));
    service.invokeAction(id, QStringLiteral("default"));
    ASSERT_TRUE(responded.wait(10000));
    ASSERT_EQ(responded.size(), 1);
    const auto response = responded.first().first().value<NotificationResponse>();
    EXPECT_EQ(response, (NotificationResponse{QStringLiteral("news"), QStringLiteral("default"), userInfo}));
    // Qt keeps a named connection until it is dropped by that name, so it would otherwise outlast
    // the test.
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-impostor"));
}

TEST_F(UserNotificationCenterTest, PermissionIsTheServicesPresence) {
    EXPECT_EQ(test::await(center.authorizationStatus()), AuthorizationStatus::authorized);
    EXPECT_TRUE(test::await(center.requestAuthorization()));
    UserNotificationCenter nobody(QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                  QStringLiteral("com.hollin.corvanevpn"),
                                  QStringLiteral("com.hollin.corvanevpn.test.NoService"));
    // Nobody owns this name on the bus, and the center reports that as denied. The request just
    // above and the status agree because both depend on whether the service is there, with no
    // question put to the person.
    EXPECT_EQ(test::await(nobody.authorizationStatus()), AuthorizationStatus::denied);
    EXPECT_FALSE(test::await(nobody.requestAuthorization()));
}

TEST_F(UserNotificationCenterTest, TheBadgeGoesToTheLauncherEntry) {
    // The badge signals come from the center's connection, which is the shared session bus, so the
    // fake service listens for that connection's unique name. This has to be set up before the
    // first count is sent, as signals are not repeated.
    service.watchBadges(QDBusConnection::sessionBus().baseService());
    center.setBadgeCount(4);
    center.setBadgeCount(0);
    ASSERT_TRUE(service.waitForBadges(2));
    EXPECT_EQ(service.badges()[0].appUri, QStringLiteral("application://com.hollin.corvanevpn.desktop"));
    EXPECT_EQ(service.badges()[0].count, 4);
    EXPECT_TRUE(service.badges()[0].visible);
    EXPECT_EQ(service.badges()[1].count, 0);
    // A count of 0 is sent as a hidden badge, so the launcher does not show a zero.
    EXPECT_FALSE(service.badges()[1].visible);
}

TEST(RemoteNotifications, RegistrationFailsAfterTheCallReturns) {
    RemoteNotifications remote;
    QSignalSpy failed(&remote, &RemoteNotifications::failedToRegister);
    QSignalSpy registered(&remote, &RemoteNotifications::registered);
    remote.registerForRemoteNotifications();
    // Nothing may be reported during the call itself; the failure comes with a later turn of the
    // event loop. A caller can therefore finish its own work after registering before it has to
    // deal with the answer.
    EXPECT_EQ(failed.size(), 0);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed.first().first().toString(),
              QStringLiteral("Remote notifications are not available on this system."));
    EXPECT_EQ(registered.size(), 0);
}
