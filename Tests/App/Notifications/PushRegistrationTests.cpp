// This installation's push registration, and what arriving and clicked notifications do.

#include "NotificationsService.h"

#include "Notifications/ConnectionNotifier.h"
#include "Notifications/NotificationTaps.h"

#include "Links/Links.h"

#include "Bundle/Bundle.h"
#include "UserNotifications/RemoteNotifications.h"

#include "LogCapture.h"

#include <QSignalSpy>

using namespace corvane;
using namespace corvane::notificationstest;
using test::await;

namespace {

// Runs the test with a main bundle of its own and puts the previous one back.
class BundleScope {
public:
    // The previous bundle is stored before the body replaces it. Scopes that overlap must end in
    // the reverse order, or an older bundle would be put back over a newer one.
    explicit BundleScope(const QJsonObject& info) : m_previous(platform::Bundle::main()) {
        platform::Bundle::setMain(platform::Bundle(info, QString()));
    }
    // Runs also when an ASSERT leaves the test early, so the next test doesn't inherit this
    // bundle.
    ~BundleScope() { platform::Bundle::setMain(m_previous); }

private:
    platform::Bundle m_previous;
};

// The registration takes its topic from the identifier, its version from the short version, and
// "sandbox" from the environment "development".
const QJsonObject kInfo{{"CFBundleIdentifier", "com.hollin.corvanevpn"},
                        {"CFBundleShortVersionString", "2.4.0"},
                        {"CorvaneVPNAPNSEnvironment", "development"}};

class PushRegistering : public NotificationsService {
protected:
    // Registrations are accepted unless a test scripts another answer for the same path.
    PushRegistering() { server.on("PUT", kInstallations, dataResponse(installationJson("i-1", true))); }
};

using PushArrivals = NotificationsService;

// Counts how often the placement check ran. It takes a pointer, so the counter has to outlive the
// task.
QCoro::Task<void> countCheck(int* checks) {
    ++*checks;
    co_return;
}

} // namespace

// Follows one token from its arrival before sign-in to the request, and then checks that a second
// account on this computer reuses the stored identifier.
TEST_F(PushRegistering, ATokenIsRegisteredWithOneLastingIdentifier) {
    BundleScope bundle(kInfo);
    NotificationsModel fresh(&api, QStringLiteral("com.hollin.corvanevpn"), &defaults);
    fresh.setNotificationCenter(&center);
    fresh.didRegister(QByteArray::fromHex("00ff10"));
    // Signed out: kept, not sent.
    server.on("GET", kNotifications, pageResponse({}));
    server.on("GET", kUnreadCount, unreadResponse(0));
    await(fresh.start(QStringLiteral("d-1")));
    EXPECT_TRUE(server.requests("PUT", kInstallations).isEmpty()) << "starting alone doesn't register";

    // Asking for the permission sends the token that was kept since before the sign-in, in exactly
    // one request.
    await(fresh.requestPermission());
    ASSERT_EQ(server.requests("PUT", kInstallations).size(), 1);
    QJsonObject body = server.requests("PUT", kInstallations).last().json().object();
    // The identifier is new in each run, so it is taken out of the body and checked by its form.
    // The rest can then be compared as a whole, which also shows up any extra entry.
    const QString id = body.take(QStringLiteral("installationId")).toString();
    EXPECT_EQ(id, id.toLower());
    // Reading the text as a QUuid and writing it again gives the same text only if it was a proper
    // identifier without braces.
    EXPECT_EQ(QUuid(id).toString(QUuid::WithoutBraces), id);
    // The identifier is kept in the defaults and not in the session, which is how it outlasts the
    // sign-out below.
    EXPECT_EQ(defaults.string(QString::fromLatin1(NotificationsModel::kInstallationIDKey)), id);
    // The locale depends on the computer that runs the test.
    body.remove(QStringLiteral("locale"));
    EXPECT_EQ(body, QJsonObject({{"token", "00ff10"},
                                 {"topic", "com.hollin.corvanevpn"},
                                 {"environment", "sandbox"},
                                 {"appVersion", "2.4.0"},
                                 {"osPermission", true},
                                 {"deviceId", "d-1"},
                                 {"platform", "macos"}}));

    // Another account on this computer: the same installation.
    fresh.signOut();
    // Started without a device, so the body must leave deviceId out altogether.
    await(fresh.start(std::nullopt));
    // With a session running, a new token is sent straight away, without another request for the
    // permission.
    fresh.didRegister(QByteArray::fromHex("abcd"));
    awaitRequests("PUT", kInstallations, 2);
    body = server.requests("PUT", kInstallations).last().json().object();
    EXPECT_EQ(body.value(QStringLiteral("installationId")).toString(), id);
    EXPECT_EQ(body.value(QStringLiteral("token")).toString(), QStringLiteral("abcd"));
    EXPECT_FALSE(body.contains(QStringLiteral("deviceId")));
}

TEST_F(PushRegistering, WithoutABundleIdentifierOrVersionNothingOrZeroIsSent) {
    {
        // A bundle without any entries has no identifier, and without it there is no topic to
        // register under.
        BundleScope bundle({});
        NotificationsModel anonymous(&api, QStringLiteral("com.hollin.corvanevpn"), &defaults);
        anonymous.setNotificationCenter(&center);
        // Starts the fixture's own model, but mainly scripts the page and the count that the start
        // of the other model needs.
        startWith({}, 0);
        await(anonymous.start(QStringLiteral("d-1")));
        anonymous.didRegister(QByteArray::fromHex("01"));
        // The token and the permission are both there after this, so the missing topic is what
        // holds the registration back.
        await(anonymous.requestPermission());
        EXPECT_TRUE(server.requests("PUT", kInstallations).isEmpty()) << "no topic: never registered";
    }
    // Now the identifier is there, but neither the version nor the environment.
    BundleScope bundle({{"CFBundleIdentifier", "com.hollin.corvanevpn"}});
    NotificationsModel unversioned(&api, QStringLiteral("com.hollin.corvanevpn"), &defaults);
    // Without a centre the permission can't be read, and the registration goes out all the same
    // with osPermission false.
    unversioned.setNotificationCenter(nullptr);
    await(unversioned.start(QStringLiteral("d-1")));
    unversioned.didRegister(QByteArray::fromHex("01"));
    awaitRequests("PUT", kInstallations);
    const QJsonObject body = server.requests("PUT", kInstallations).last().json().object();
    // The missing version is sent as "0" and the missing environment counts as production, so both
    // entries are present in the body.
    EXPECT_EQ(body.value(QStringLiteral("appVersion")).toString(), QStringLiteral("0"));
    EXPECT_EQ(body.value(QStringLiteral("environment")).toString(), QStringLiteral("production"));
    EXPECT_EQ(body.value(QStringLiteral("osPermission")).toBool(), false) << "permission never read";
}

TEST_F(PushRegistering, AFailedRegistrationIsLoggedAndNotRetried) {
    BundleScope bundle(kInfo);
    NotificationsModel fresh(&api, QStringLiteral("com.hollin.corvanevpn"), &defaults);
    fresh.setNotificationCenter(&center);
    server.on("PUT", kInstallations, failure(503));
    startWith({}, 0);
    await(fresh.start(QStringLiteral("d-1")));
    // The capture begins after the start, so the first line it holds for this category is about
    // the registration.
    test::LogCapture log;
    fresh.didRegister(QByteArray::fromHex("00ff10"));
    awaitRequests("PUT", kInstallations);
    await(fresh.registerInstallation()); // settles after the first, whose failure is logged by then
    const QStringList lines = log.linesOf(QStringLiteral("com.hollin.corvanevpn.notifications"));
    EXPECT_GE(lines.count(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Push registration failed: ")))
        << lines.first().toStdString();
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("00ff10"))) << "no token in the log";
    // One request came from the token and one from the explicit call above. A retry would show as
    // a third.
    EXPECT_EQ(server.requests("PUT", kInstallations).size(), 2);
}

TEST_F(PushRegistering, TheDesktopHasNoPushServiceAndSaysSoThroughTheFailurePath) {
    platform::RemoteNotifications remote;
    QObject::connect(&remote, &platform::RemoteNotifications::failedToRegister, &model,
                     &NotificationsModel::didFailToRegister);
    // Replaces the counter of the fixture, so the start now runs the whole path: it asks the
    // platform object, which reports a failure, which the model logs.
    model.setRegisterForRemoteNotifications([&remote] { remote.registerForRemoteNotifications(); });
    test::LogCapture log;
    // Made after the model was connected. Qt calls directly connected slots in the order of their
    // connection, so the line is in the log by the time the spy has counted the signal.
    QSignalSpy failed(&remote, &platform::RemoteNotifications::failedToRegister);
    startWith({itemJson("n-1")}, 1);
    // The failure may have come during startWith() already. Then wait() must not be called, as it
    // would wait for a second signal that doesn't come.
    ASSERT_TRUE(!failed.isEmpty() || failed.wait(10000));
    EXPECT_EQ(log.linesOf(QStringLiteral("com.hollin.corvanevpn.notifications")),
              QStringList({QStringLiteral(
                  "APNs registration failed: Remote notifications are not available on this system.")}));
    EXPECT_TRUE(server.requests("PUT", kInstallations).isEmpty());
    EXPECT_EQ(model.unread(), 1) << "the inbox works without push";
}

TEST_F(PushArrivals, APlacementCheckIsRunAndAnythingElseInFrontReloads) {
    int checks = 0;
    model.setOnCheckPlacement([&checks] { return countCheck(&checks); });
    startWith({}, 0);
    const PushPayload check{{QStringLiteral("action"), QStringLiteral("check_placement")}};
    // The result says whether the placement check was run. It is awaited, so the counter can be
    // read right after it.
    EXPECT_TRUE(await(model.handleRemoteNotification(check)));
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(
        await(model.handleRemoteNotification({{QStringLiteral("action"), QStringLiteral("reload")}})));
    EXPECT_EQ(checks, 1);

    // Later counts are compared with this number and not with a fixed one, so the loads made by
    // the start don't matter.
    const qsizetype loads = server.requests("GET", kUnreadCount).size();
    // Both arrivals are handed over without waiting. Together they may cause one reload, which has
    // to come from the message.
    model.notificationArrived(check);
    model.notificationArrived({{QStringLiteral("messageId"), QStringLiteral("m-1")}});
    awaitRequests("GET", kUnreadCount, loads + 1);
    awaitLoaded();
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(server.requests("GET", kUnreadCount).size(), loads + 1) << "the placement check doesn't reload";
}

TEST_F(PushArrivals, ATapGoesWhereTheLinkLeadsAndMarksTheMessageRead) {
    startWith({itemJson("n-1")}, 3);
    server.on("POST", kReadMessages, unreadResponse(2));
    server.on("GET", kUnreadCount, unreadResponse(2));
    // The host is taken from Links, because the link must have the dashboard's host to be mapped
    // to a screen. With another host it would stay a web link.
    const QString dashboardLink = QStringLiteral("https://%1/devices").arg(Links::dashboard().host());
    model.handleTap(
        {{QStringLiteral("link"), dashboardLink}, {QStringLiteral("messageId"), QStringLiteral("m-7")}});
    // The destination is set during the call, before the service has answered the read mark.
    EXPECT_EQ(model.pendingDestination(), NotificationDestination::screen(Screen::devices));
    // The second count request is the reload that follows the read mark. It brings the count from
    // 3 to 2.
    awaitRequests("GET", kUnreadCount, 2);
    awaitLoaded();
    EXPECT_EQ(server.requests("POST", kReadMessages).last().json().object(),
              QJsonObject({{"messageId", "m-7"}}));
    EXPECT_EQ(model.unread(), 2);

    // No link keeps the destination; a link that leads nowhere clears it; a failed mark still reloads.
    server.on("POST", kReadMessages, failure());
    model.handleTap({{QStringLiteral("messageId"), QStringLiteral("m-8")}});
    EXPECT_EQ(model.pendingDestination(), NotificationDestination::screen(Screen::devices));
    awaitRequests("GET", kUnreadCount, 3);
    awaitLoaded();
    // This tap has no message id, so there is nothing to mark. The link was read and leads
    // nowhere, and that clears the screen left by the first tap.
    model.handleTap({{QStringLiteral("link"), QStringLiteral("file:///etc/passwd")}});
    EXPECT_EQ(model.pendingDestination(), std::nullopt);
}

TEST_F(PushArrivals, AClickOnTheDesktopReachesTheDestinationOnlyForAMessage) {
    startWith({}, 1);
    server.on("POST", kReadMessages, unreadResponse(0));
    int windowsShown = 0;
    NotificationTaps taps(&center, &model, [&windowsShown] { ++windowsShown; });

    // The user info mixes texts with a number, as an arriving push may. The message id and the
    // link are what the click uses.
    center.add({QStringLiteral("news"), QStringLiteral("New sign-in"), QStringLiteral("From Lagos"),
                QVariantMap{{QStringLiteral("messageId"), QStringLiteral("m-3")},
                            {QStringLiteral("link"), QStringLiteral("corvanevpn://account/security")},
                            {QStringLiteral("badge"), 5}}});
    // This notice has no user info at all, unlike the one that ConnectionNotifier posts in the
    // next test, which does open the window.
    center.add(
        {QStringLiteral("connection"), QStringLiteral("Connected"), QStringLiteral("You're protected."), {}});
    ASSERT_TRUE(waitUntilShown(2));
    const auto& posted = service.notifications();
    // The actions are a flat list of key and label in turn, and "default" is the key of a click on
    // the notice itself.
    EXPECT_EQ(posted[0].actions, QStringList({QStringLiteral("default"), QStringLiteral("Open")}));
    EXPECT_FALSE(posted[0].hints.contains(QStringLiteral("messageId")))
        << "the payload stays in the application";

    QSignalSpy responded(&center, &platform::UserNotificationCenter::responded);
    // The connection notice is clicked first, while the window count and the destination are still
    // untouched, so any effect of it would show.
    service.invokeAction(posted[1].id, QStringLiteral("default"));
    // The click travels over the bus. Waiting for the response makes the check for zero windows
    // mean something, because the click has come in by then.
    ASSERT_TRUE(responded.wait(10000));
    EXPECT_EQ(windowsShown, 0) << "a connection notice carries no message";
    EXPECT_EQ(model.pendingDestination(), std::nullopt);

    service.invokeAction(posted[0].id, QStringLiteral("default"));
    // The spy waits for a further signal here, the one from the second click.
    ASSERT_TRUE(responded.wait(10000));
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(model.pendingDestination(), NotificationDestination::account(AccountPage::security));
    awaitRequests("POST", kReadMessages);
    EXPECT_EQ(server.requests("POST", kReadMessages).last().json().object(),
              QJsonObject({{"messageId", "m-3"}}));
}

// A click on a connection notice brings the window forward on the connect page, whatever was
// pending before; the notice has no message to mark read.
TEST_F(PushArrivals, AClickOnAConnectionNoticeOpensTheConnectPage) {
    int windowsShown = 0;
    NotificationTaps taps(&center, &model, [&windowsShown] { ++windowsShown; });
    // Another screen is set beforehand, so the test can tell a destination that was replaced from
    // one that was left alone.
    model.setPendingDestination(NotificationDestination::screen(Screen::devices));
    ConnectionNotifier notifier([] { return false; }, &center);
    // The result of message() is dereferenced without a check, so the test relies on this pair of
    // states giving a notice.
    notifier.post(*notifier.message(ConnectionState::connected(kNow), ConnectionState::reconnecting()));
    // The notice must have reached the desktop service before first() can give the id to click on.
    ASSERT_TRUE(waitUntilShown(1));

    QSignalSpy responded(&center, &platform::UserNotificationCenter::responded);
    service.invokeAction(service.notifications().first().id, QStringLiteral("default"));
    ASSERT_TRUE(responded.wait(10000));
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(model.pendingDestination(), NotificationDestination::screen(Screen::connect));
}
