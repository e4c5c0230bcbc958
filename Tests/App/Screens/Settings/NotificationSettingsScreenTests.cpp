// The notifications tab's screen over a signed-in model on a local service: what a load shows, the
// devices' times on the screen's clock, and what a refused change leaves.

#include "Screens/ScreenClock.h"
#include "Screens/Settings/NotificationSettingsScreen.h"
#include "Screens/Settings/SettingsDecisions.h"

#include "Notifications/NotificationsModel.h"

#include "../../Model/ModelFixture.h"
#include "../../Notifications/NotificationsService.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QSignalSpy>

namespace corvane {
namespace {

namespace N = notificationstest;
namespace D = SettingsDecisions;
using test::waitUntil;

// A device last seen a minute before the fixture's clock starts.
QJsonObject seenDevice(const char* id, bool enabled) {
    QJsonObject device = N::installationJson(QString::fromLatin1(id), enabled);
    device.insert(QStringLiteral("lastSeenAt"), QStringLiteral("2026-05-01T07:59:00Z"));
    return device;
}

class NotificationSettingsScreenTest : public test::ModelTest {
protected:
    NotificationSettingsScreenTest() {
        server.on("GET", N::kMe, N::dataResponse(N::userJson(true, false, true, false)));
        server.on("GET", N::kInstallations,
                  N::dataResponse(
                      QJsonObject{{"items", QJsonArray{seenDevice("i-1", true), seenDevice("i-2", false)}}}));
    }
    // The screen's values once the load has ended.
    bool loaded(NotificationSettingsScreen& screen) {
        screen.load();
        return waitUntil(&screen, &NotificationSettingsScreen::devicesChanged,
                         [&screen] { return screen.devices().size() == 2; });
    }
};

TEST_F(NotificationSettingsScreenTest, ShowsTheLoadedSwitchesAndDevicesTheirTimesMovingWithTheClock) {
    NotificationSettingsScreen screen(*model, clock);
    EXPECT_EQ(screen.topics(), std::nullopt) << "no switches before they loaded";
    ASSERT_TRUE(loaded(screen));
    EXPECT_EQ(screen.topics(), (PushPreferences{true, false, true, false}));
    const QList<NotificationDeviceShown> devices = screen.devices();
    EXPECT_EQ(devices[0].id, QStringLiteral("i-1"));
    EXPECT_TRUE(devices[0].enabled);
    EXPECT_FALSE(devices[1].enabled);
    EXPECT_FALSE(devices[0].blocked);
    EXPECT_EQ(devices[0].status,
              D::deviceStatus(model->notifications().installations().first(), clock.now()));
    EXPECT_EQ(screen.error(), std::nullopt);

    // The times turn with the minute, and only they change.
    const QString before = devices[0].status;
    QSignalSpy topics(&screen, &NotificationSettingsScreen::topicsChanged);
    clock.advance(std::chrono::minutes(3));
    ASSERT_TRUE(waitUntil(&screen, &NotificationSettingsScreen::devicesChanged,
                          [&] { return screen.devices()[0].status != before; }));
    EXPECT_EQ(screen.devices()[0].status,
              D::deviceStatus(model->notifications().installations().first(), clock.now()));
    EXPECT_EQ(topics.count(), 0);
}

// A switch or a device the service refuses shows its old value again, with the tab's sentence.
TEST_F(NotificationSettingsScreenTest, ARefusedChangeGoesBackWithTheTabsSentence) {
    server.on("PATCH", N::kMe, N::failure());
    server.on("PATCH", N::kInstallations + QStringLiteral("/i-2"), N::failure());
    NotificationSettingsScreen screen(*model, clock);
    ASSERT_TRUE(loaded(screen));

    screen.setTopic(PushTopic::account, true);
    screen.updateNow();
    EXPECT_TRUE(screen.topics()->account) << "the switch shows the change before the answer";
    ASSERT_TRUE(waitUntil(&screen, &NotificationSettingsScreen::errorChanged,
                          [&] { return screen.error().has_value(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.topics()->account);
    EXPECT_EQ(screen.error(), model->notifications().saveFailure());

    screen.setDeviceEnabled(QStringLiteral("i-2"), true);
    ASSERT_TRUE(waitUntil(&server, &test::LocalHTTPServer::requestReceived, [&] {
        return !server.requests("PATCH", N::kInstallations + QStringLiteral("/i-2")).isEmpty();
    }));
    ASSERT_TRUE(waitUntil(&model->notifications(), &NotificationsModel::installationsChanged,
                          [&] { return !model->notifications().installations()[1].enabled; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.devices()[1].enabled);
    EXPECT_TRUE(screen.error().has_value());

    // A device the account no longer has sends nothing.
    const qsizetype sent = server.requests().size();
    screen.setDeviceEnabled(QStringLiteral("gone"), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), sent);
}

// The tab can close while its load is on its way: the load ends in the model, the screen is gone.
TEST_F(NotificationSettingsScreenTest, ALoadOutlivesItsScreen) {
    server.hold("GET", N::kInstallations);
    auto* screen = new NotificationSettingsScreen(*model, clock);
    screen->load();
    ASSERT_TRUE(waitUntil(&server, &test::LocalHTTPServer::requestReceived,
                          [&] { return !server.requests("GET", N::kInstallations).isEmpty(); }));
    delete screen;
    server.release("GET", N::kInstallations);
    ASSERT_TRUE(waitUntil(&model->notifications(), &NotificationsModel::installationsChanged,
                          [&] { return model->notifications().installations().size() == 2; }));
}

} // namespace
} // namespace corvane
