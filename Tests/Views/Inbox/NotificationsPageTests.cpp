// The notifications page: what it shows by the inbox's state, its pictures, and reading, marking
// and following a notification against the real notification model over a local service.

#include "Views/Inbox/InboxDecisions.h"
#include "Views/Inbox/NotificationRow.h"
#include "Views/Inbox/NotificationSheet.h"
#include "Views/Inbox/NotificationsView.h"

#include "Views/Common/TimeTexts.h"

#include "Notifications/NotificationsModel.h"

#include "AwaitTask.h"
#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Gallery.h"
#include "Kit/Controls/Button.h"
#include "Kit/Look/Environment.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"
#include "LocalHTTPServer.h"
#include "Secrets/InMemorySecretStore.h"
#include "ViewTestSupport.h"

#include "../Support/Settle.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane {
namespace {

namespace D = InboxDecisions;
using platform::AuthorizationStatus;
using test::LocalHTTPServer;
using test::ScriptedResponse;

const QUrl kDashboard(QStringLiteral("https://corvanevpn.com/account"));

InboxNotification item(const QString& id, std::optional<QUrl> link = std::nullopt) {
    InboxNotification made;
    made.id = id;
    made.link = std::move(link);
    return made;
}

TEST(InboxDecisions, ThePermissionCardAsksOnlyWhileUnansweredOrRefused) {
    EXPECT_FALSE(D::permissionCard(std::nullopt));
    for (const auto status :
         {AuthorizationStatus::authorized, AuthorizationStatus::provisional, AuthorizationStatus::ephemeral})
        EXPECT_FALSE(D::permissionCard(status)) << int(status);
    EXPECT_EQ(
        D::permissionCard(AuthorizationStatus::denied),
        (D::PermissionCard{QStringLiteral("Notifications are off"), QStringLiteral("Open Settings"), true}));
    EXPECT_EQ(D::permissionCard(AuthorizationStatus::notDetermined),
              (D::PermissionCard{QStringLiteral("Get notified on this computer"), QStringLiteral("Turn On"),
                                 false}));
}

TEST(InboxDecisions, EmptyCardDividersAndMarkAllRead) {
    EXPECT_TRUE(D::showsEmptyCard(0, false));
    EXPECT_FALSE(D::showsEmptyCard(0, true));
    EXPECT_FALSE(D::showsEmptyCard(1, false));
    EXPECT_FALSE(D::dividerAfter(0, 1));
    EXPECT_TRUE(D::dividerAfter(0, 2));
    EXPECT_FALSE(D::dividerAfter(1, 2));
    EXPECT_FALSE(D::markAllReadEnabled(0));
    EXPECT_TRUE(D::markAllReadEnabled(3));
}

TEST(InboxDecisions, TheSheetsButtonNamesWhereTheLinkLeads) {
    const QList<std::pair<const char*, const char*>> cases = {
        {"corvanevpn://locations", "Open Locations"},
        {"corvanevpn://dedicated-ips", "Open Dedicated IPs"},
        {"corvanevpn://devices", "Manage Devices"},
        {"corvanevpn://user", "Open Profile"},
        {"corvanevpn://account/settings/security", "Open Profile"},
        {"corvanevpn://referrals", "Open Profile"},
        {"https://status.example.org/incident", "Open in Browser"},
    };
    for (const auto& [link, label] : cases) {
        const auto destination =
            D::destination(item(QStringLiteral("n"), QUrl(QString::fromLatin1(link))), kDashboard);
        ASSERT_TRUE(destination.has_value()) << link;
        EXPECT_EQ(D::destinationLabel(*destination), QString::fromLatin1(label)) << link;
    }
    EXPECT_FALSE(D::destination(item(QStringLiteral("n")), kDashboard));
    EXPECT_FALSE(D::destination(item(QStringLiteral("n"), QUrl(QStringLiteral("corvanevpn://notifications"))),
                                kDashboard));
}

QJsonObject itemJson(const QString& id, const QString& category, bool read, const QString& title,
                     const QString& body, const QString& link = {}) {
    QJsonObject json{{"id", id},
                     {"category", category},
                     {"title", title},
                     {"body", body},
                     {"link", link},
                     {"read", read},
                     {"createdAt", "2027-05-01T09:30:00Z"}};
    if (read)
        json.insert("readAt", "2027-05-02T10:00:00Z");
    return json;
}

class NotificationsPage : public test::ViewTest {
protected:
    const QString list = QStringLiteral("/v1/notifications");
    const QString unreadCount = QStringLiteral("/v1/notifications/unread-count");
    LocalHTTPServer server;
    std::shared_ptr<SessionStore> session{std::make_shared<SessionStore>(
        std::make_shared<InMemorySecretStore>(), [] { return QDateTime::currentDateTimeUtc(); })};
    CorvaneVPNAPI api{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session,
                      QStringLiteral("Test")};
    QTemporaryDir folder;
    platform::Defaults defaults{QStringLiteral("inbox-view-test"),
                                folder.filePath(QStringLiteral("defaults.plist"))};
    NotificationsModel model{&api, QStringLiteral("com.hollin.corvanevpn"), &defaults};
    QList<SettingsPane> opened;

    void SetUp() override {
        test::ViewTest::SetUp();
        corvane::test::await(
            session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                           QStringLiteral("refresh-1")));
    }

    void startWith(const QJsonArray& items, int unread, int lastPage = 1) {
        server.on(
            "GET", list,
            ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", items},
                                                                  {"meta", QJsonObject{{"lastPage", lastPage},
                                                                                       {"page", 1},
                                                                                       {"perPage", 20},
                                                                                       {"total", 45}}}})));
        server.on("GET", unreadCount,
                  ScriptedResponse::json(
                      200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"unread", unread}}}})));
        test::await(model.start(QStringLiteral("d-1")));
    }

    std::unique_ptr<NotificationsView> page() {
        auto view = std::make_unique<NotificationsView>(model, [this](SettingsPane pane) {
            opened.append(pane);
            return true;
        });
        EnvironmentValues::setFixedNow(view.get(), QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC));
        return view;
    }

    static QJsonArray sample() {
        return {itemJson("n1", "security", false, "New sign-in",
                         "Someone signed in from Firefox on Linux in Berlin.", "corvanevpn://devices"),
                itemJson("n2", "renewal", false, "Your plan renews in 3 days",
                         "We'll charge your saved card for another year of CorvaneVPN."),
                itemJson("n3", "announcement", true, "New locations", "Lisbon and Warsaw are live.",
                         "corvanevpn://locations"),
                itemJson("n4", "service", true, "Maintenance finished", "Every location is back to normal.")};
    }
};

TEST_F(NotificationsPage, Pictures) {
    // The rows read the page's moment when they are made: the items come after it is set.
    auto full = page();
    startWith(sample(), 2, 2);
    test::galleryShot(QStringLiteral("notifications"), full.get(), QSize(760, 760));

    NotificationSheet sheet(model, model.items().first());
    test::galleryShot(QStringLiteral("notifications-sheet"), &sheet, QSize(460, 300));

    startWith({}, 0);
    auto empty = page();
    test::galleryShot(QStringLiteral("notifications-empty"), empty.get(), QSize(760, 420));

    server.on("GET", list, ScriptedResponse::problem(500, "internal_error"));
    test::await(model.reload());
    ASSERT_TRUE(model.error().has_value());
    auto failed = page();
    test::galleryShot(QStringLiteral("notifications-error"), failed.get(), QSize(760, 480));
}

// The rows' times are measured against the page's moment, and move on with it while shown.
TEST_F(NotificationsPage, TimesFollowThePagesMoment) {
    startWith(sample(), 2);
    NotificationsView view(model, [](SettingsPane) { return true; });
    const QDateTime createdAt = model.items().first().createdAt;
    for (const QDateTime& moment : {QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC),
                                    QDateTime(QDate(2027, 5, 9), QTime(12, 0), Qt::UTC)}) {
        EnvironmentValues::setFixedNow(&view, moment);
        test::settle();
        auto* row = view.findChild<NotificationRow*>(QStringLiteral("row-n1"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->findChild<Text*>(QStringLiteral("time"))->fullText(),
                  formatRelative(createdAt, moment))
            << moment.toString(Qt::ISODate).toStdString();
    }
}

// Refused notifications send the person to the desktop's settings; where no settings program is
// known, the card says what to do instead of the button doing nothing.
TEST_F(NotificationsPage, OpenSettingsWithoutASettingsProgramSaysWhereToGo) {
    platform::UserNotificationCenter nobody(QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                            QStringLiteral("com.hollin.corvanevpn"),
                                            QStringLiteral("com.hollin.corvanevpn.test.NoService"));
    model.setNotificationCenter(&nobody);
    startWith(sample(), 2);
    test::await(model.refreshPermission());
    ASSERT_EQ(model.permission(), AuthorizationStatus::denied);
    for (const bool settingsProgram : {true, false}) {
        SCOPED_TRACE(settingsProgram ? "settings program" : "none");
        QList<SettingsPane> asked;
        NotificationsView view(model, [&](SettingsPane pane) {
            asked.append(pane);
            return settingsProgram;
        });
        EnvironmentValues::setFixedNow(&view, QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC));
        for (int click = 0; click < 2; ++click) {
            auto* button = view.findChild<CorvaneVPNButton*>(QStringLiteral("permission"));
            ASSERT_NE(button, nullptr);
            button->click();
            test::settle();
        }
        EXPECT_EQ(asked, (QList<SettingsPane>{SettingsPane::notifications, SettingsPane::notifications}));
        const QList<Text*> hints = view.findChildren<Text*>(QStringLiteral("settingsMissing"));
        if (settingsProgram) {
            EXPECT_TRUE(hints.isEmpty());
            continue;
        }
        ASSERT_EQ(hints.size(), 1);
        EXPECT_EQ(hints.first()->fullText(),
                  QStringLiteral("Your desktop's settings can't be opened from here. Open them yourself and "
                                 "turn on notifications for CorvaneVPN."));
        test::galleryShot(QStringLiteral("notifications-settings-missing"), &view, QSize(760, 420));
    }
}

TEST_F(NotificationsPage, ReadingANotificationMarksItReadAndItsButtonLeadsOn) {
    startWith(sample(), 2);
    auto view = page();
    view->resize(760, 700);
    view->show();
    server.on("POST", QStringLiteral("/v1/notifications/n1/read"), ScriptedResponse{204, {}, {}, {}});

    auto* row = view->findChild<NotificationRow*>(QStringLiteral("row-n1"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->hovering());
    row->findChild<QAbstractButton*>(QStringLiteral("open"))->click();
    ASSERT_TRUE(view->reading().has_value());
    EXPECT_EQ(view->reading()->id, QStringLiteral("n1"));
    EXPECT_EQ(model.unread(), 1);
    EXPECT_FALSE(model.pendingDestination().has_value());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server.requests("POST", QStringLiteral("/v1/notifications/n1/read")).isEmpty(); },
        10000));

    auto* sheet = qobject_cast<NotificationSheet*>(SheetHost::of(view.get())->presentedContent());
    ASSERT_NE(sheet, nullptr);
    auto* go = sheet->findChild<CorvaneVPNButton*>(QStringLiteral("destination"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text(), QStringLiteral("Manage Devices"));
    go->click();
    EXPECT_EQ(model.pendingDestination(), NotificationDestination::screen(Screen::devices));
    EXPECT_FALSE(view->reading().has_value());
}

TEST_F(NotificationsPage, MarkAllReadAndShowOlderReachTheService) {
    startWith(sample(), 2, 2);
    auto view = page();
    server.on("POST", QStringLiteral("/v1/notifications/read"),
              ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"marked", 2}}}})));
    auto* markAll = view->findChild<CorvaneVPNButton*>(QStringLiteral("markAllRead"));
    ASSERT_TRUE(markAll->isEnabled());
    markAll->click();
    EXPECT_EQ(model.unread(), 0);
    EXPECT_FALSE(markAll->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server.requests("POST", QStringLiteral("/v1/notifications/read")).isEmpty(); }, 10000));

    auto* older = view->findChild<CorvaneVPNButton*>(QStringLiteral("showOlder"));
    ASSERT_NE(older, nullptr);
    const qsizetype before = server.requests("GET", list).size();
    older->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("GET", list).size() > before; }, 10000));
}

TEST_F(NotificationsPage, RemovingARowThatTheServiceRefusesReloadsTheInbox) {
    startWith(sample(), 2);
    auto view = page();
    server.on("DELETE", QStringLiteral("/v1/notifications/n2"),
              ScriptedResponse::problem(500, "internal_error"));
    const qsizetype before = server.requests("GET", list).size();
    view->findChild<NotificationRow*>(QStringLiteral("row-n2"))->removeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("GET", list).size() > before; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 10000));
    EXPECT_EQ(model.items().size(), 4);
}

} // namespace
} // namespace corvane
