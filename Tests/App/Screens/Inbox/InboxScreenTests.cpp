// The notifications page's screen against the real notification model over a local service: what
// it shows, what a minute and an arriving item change, and its flows with the service refusing.

#include "../../Notifications/NotificationsService.h"

#include "Screens/Inbox/InboxScreen.h"
#include "Screens/ScreenClock.h"

#include "Support/ManualClock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSignalSpy>

#include <chrono>

namespace corvane::notificationstest {
namespace {

using namespace std::chrono_literals;

class InboxScreenTest : public NotificationsService {
protected:
    // n-1 unread and linking to the devices page, n-2 read; one more page at the service.
    void SetUp() override {
        server.on(
            "GET", kNotifications,
            pageResponse({itemJson("n-1", false, "corvanevpn://devices"), itemJson("n-2", true)}, 1, 2));
        server.on("GET", kUnreadCount, unreadResponse(1));
        test::await(model.start(QStringLiteral("d-1")));
        screen = std::make_unique<InboxScreen>(model, clock);
    }
    void TearDown() override { screen.reset(); }

    QStringList listed() const {
        QStringList ids;
        for (const InboxNotification& item : screen->rows()->items())
            ids.append(item.id);
        return ids;
    }
    const InboxNotification& row(const char* id) const {
        return screen->rows()->at(*screen->rows()->rowOf(QString::fromLatin1(id)));
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Until the model has the service's answer and the screen has shown it.
    void awaitShown() {
        awaitLoaded();
        settle();
    }

    ManualClock clock{kNow};
    std::unique_ptr<InboxScreen> screen;
};

TEST_F(InboxScreenTest, ShowsTheInboxAndAMinuteOrAnArrivalChangesOnlyWhatItMust) {
    EXPECT_EQ(listed(), (QStringList{"n-1", "n-2"}));
    EXPECT_TRUE(screen->canMarkAllRead());
    EXPECT_FALSE(screen->showsEmpty());
    EXPECT_TRUE(screen->showsOlder());
    EXPECT_TRUE(screen->error().isEmpty());
    EXPECT_FALSE(screen->permissionCard().has_value());
    EXPECT_FALSE(screen->reading().has_value());

    // A minute moves the clock the times are painted from, and nothing else.
    QSignalSpy now(screen->clock(), &ScreenClock::nowChanged);
    QSignalSpy changed(screen->rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(screen->rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(screen->rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(screen->rows(), &QAbstractItemModel::modelReset);
    QSignalSpy markAll(screen.get(), &InboxScreen::canMarkAllReadChanged);
    QSignalSpy older(screen.get(), &InboxScreen::showsOlderChanged);
    clock.advance(60s);
    settle();
    EXPECT_EQ(now.count(), 1);
    EXPECT_EQ(changed.count() + inserted.count() + removed.count() + reset.count(), 0);
    EXPECT_EQ(markAll.count() + older.count(), 0);

    // An arriving notification reloads the inbox: one row goes in at the top.
    server.on(
        "GET", kNotifications,
        pageResponse({itemJson("n-0"), itemJson("n-1", false, "corvanevpn://devices"), itemJson("n-2", true)},
                     1, 2));
    server.on("GET", kUnreadCount, unreadResponse(2));
    model.notificationArrived({});
    awaitShown();
    EXPECT_EQ(listed(), (QStringList{"n-0", "n-1", "n-2"}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 0);
    EXPECT_EQ(changed.count() + removed.count() + reset.count(), 0);
    EXPECT_EQ(markAll.count(), 0) << "still some unread";
}

// An arrival among many: the reloaded page tells one new row at the top, and an item read
// elsewhere meanwhile shows as read, announced as that row alone.
TEST_F(InboxScreenTest, AnArrivalAmongManyInsertsOneRowAndShowsWhatChangedElsewhere) {
    QJsonArray items;
    for (int i = 0; i < 200; ++i)
        items.append(itemJson(QStringLiteral("m-%1").arg(i), i % 2 == 0));
    server.on("GET", kNotifications, pageResponse(items, 1, 2));
    model.notificationArrived({});
    awaitShown();
    ASSERT_EQ(screen->rows()->rowCount(), 200);
    ASSERT_FALSE(row("m-7").isRead());

    QSignalSpy changed(screen->rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(screen->rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(screen->rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(screen->rows(), &QAbstractItemModel::modelReset);
    items[7] = itemJson(QStringLiteral("m-7"), true);
    items.prepend(itemJson(QStringLiteral("new")));
    server.on("GET", kNotifications, pageResponse(items, 1, 2));
    model.notificationArrived({});
    awaitShown();

    EXPECT_EQ(screen->rows()->rowCount(), 201);
    EXPECT_EQ(listed().first(), QStringLiteral("new"));
    EXPECT_TRUE(row("m-7").isRead());
    EXPECT_FALSE(row("m-9").isRead());
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 8);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 8);
    EXPECT_EQ(removed.count() + reset.count(), 0);
}

// Reading opens the sheet and marks the item read at once, without following its link; the
// sheet's button does. A refused mark brings back the service's truth.
TEST_F(InboxScreenTest, ReadingMarksTheItemReadAndTheServicesRefusalUndoesIt) {
    const QString read = QStringLiteral("/v1/notifications/n-1/read");
    server.on("POST", read, failure());
    QSignalSpy sheet(screen.get(), &InboxScreen::sheetRequested);
    QSignalSpy changed(screen->rows(), &QAbstractItemModel::dataChanged);
    screen->read(QStringLiteral("n-1"));
    EXPECT_EQ(sheet.count(), 1);
    ASSERT_TRUE(screen->reading().has_value());
    EXPECT_EQ(screen->reading()->id, QStringLiteral("n-1"));
    EXPECT_TRUE(row("n-1").isRead());
    EXPECT_FALSE(screen->canMarkAllRead());
    EXPECT_FALSE(model.pendingDestination().has_value());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 0);

    awaitRequests("POST", read);
    awaitRequests("GET", kNotifications, 2);
    awaitShown();
    EXPECT_FALSE(row("n-1").isRead());
    EXPECT_TRUE(screen->canMarkAllRead());
    EXPECT_TRUE(screen->reading().has_value()) << "the sheet stays up";

    screen->goTo(NotificationDestination::screen(Screen::devices));
    EXPECT_EQ(model.pendingDestination(), NotificationDestination::screen(Screen::devices));
    screen->doneReading();
    EXPECT_FALSE(screen->reading().has_value());

    // An item no longer listed opens nothing.
    screen->read(QStringLiteral("gone"));
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_FALSE(screen->reading().has_value());
}

TEST_F(InboxScreenTest, ShowOlderAppendsRowsAndSaysWhenItFails) {
    QSignalSpy inserted(screen->rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(screen->rows(), &QAbstractItemModel::modelReset);

    server.on("GET", kNotifications, failure());
    screen->showOlder();
    awaitShown();
    EXPECT_EQ(screen->error(), QStringLiteral("Couldn't load more notifications."));
    EXPECT_EQ(listed(), (QStringList{"n-1", "n-2"}));
    EXPECT_TRUE(screen->showsOlder());

    server.on("GET", kNotifications, pageResponse({itemJson("n-3", true), itemJson("n-4", true)}, 2, 2));
    screen->showOlder();
    awaitShown();
    EXPECT_EQ(listed(), (QStringList{"n-1", "n-2", "n-3", "n-4"}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_FALSE(screen->showsOlder()) << "the last page came";
}

// Marking all read and removing show at once; a refusal reloads the inbox as the service has it.
TEST_F(InboxScreenTest, MarkAllReadAndRemoveShowAtOnceAndARefusalReloads) {
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        std::function<void(InboxScreen&)> act;
        std::function<void()> shownAtOnce;
    };
    const QList<Case> cases{
        {"mark all read", "POST", kReadMessages, [](InboxScreen& s) { s.markAllRead(); },
         [this] {
             EXPECT_FALSE(screen->canMarkAllRead());
             EXPECT_TRUE(row("n-1").isRead());
         }},
        {"remove", "DELETE", QStringLiteral("/v1/notifications/n-1"),
         [](InboxScreen& s) { s.remove(QStringLiteral("n-1")); },
         [this] {
             EXPECT_EQ(listed(), QStringList{"n-2"});
             EXPECT_FALSE(screen->canMarkAllRead());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on(c.method, c.path, failure());
        const qsizetype reloads = server.requests("GET", kNotifications).size();
        c.act(*screen);
        c.shownAtOnce();
        awaitRequests(c.method, c.path);
        awaitRequests("GET", kNotifications, reloads + 1);
        awaitShown();
        EXPECT_EQ(listed(), (QStringList{"n-1", "n-2"}));
        EXPECT_FALSE(row("n-1").isRead());
        EXPECT_TRUE(screen->canMarkAllRead());
    }
}

// Shown the first time, the page reads the permission again and reloads; a refused permission
// asks for the desktop's settings, and where there are none the card says so.
TEST_F(InboxScreenTest, AppearingReadsThePermissionOnceAndTheCardFollowsIt) {
    platform::UserNotificationCenter nobody(QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                            QStringLiteral("com.hollin.corvanevpn"),
                                            QStringLiteral("com.hollin.corvanevpn.test.NoService"));
    model.setNotificationCenter(&nobody);
    const qsizetype loads = server.requests("GET", kNotifications).size();
    QSignalSpy card(screen.get(), &InboxScreen::permissionCardChanged);
    screen->appear();
    screen->appear();
    ASSERT_TRUE(card.wait(10000));
    awaitRequests("GET", kNotifications, loads + 1);
    awaitShown();
    EXPECT_EQ(server.requests("GET", kNotifications).size(), loads + 1);
    ASSERT_TRUE(screen->permissionCard().has_value());
    EXPECT_TRUE(screen->permissionCard()->denied);

    QSignalSpy missing(screen.get(), &InboxScreen::settingsMissingChanged);
    screen->noteSettingsMissing();
    screen->noteSettingsMissing();
    EXPECT_TRUE(screen->settingsMissing());
    EXPECT_EQ(missing.count(), 1);
    model.setNotificationCenter(&center);
}

TEST_F(InboxScreenTest, AnEmptyInboxShowsTheEmptyCardOnceLoaded) {
    QSignalSpy empty(screen.get(), &InboxScreen::showsEmptyChanged);
    server.on("GET", kNotifications, pageResponse({}));
    server.on("GET", kUnreadCount, unreadResponse(0));
    test::await(model.reload());
    settle();
    EXPECT_TRUE(screen->showsEmpty());
    EXPECT_FALSE(screen->showsOlder());
    EXPECT_TRUE(screen->rows()->items().empty());
    EXPECT_EQ(empty.count(), 1);
}

} // namespace
} // namespace corvane::notificationstest
