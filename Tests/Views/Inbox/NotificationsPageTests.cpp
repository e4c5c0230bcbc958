// The notifications page: its pictures, and reading, marking and following a notification against
// the real notification model over a local service.

#include "Views/Inbox/NotificationDelegate.h"
#include "Views/Inbox/NotificationRow.h"
#include "Views/Inbox/NotificationSheet.h"
#include "Views/Inbox/NotificationsList.h"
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
#include "Screens/Inbox/InboxScreen.h"
#include "Screens/ScreenClock.h"
#include "Secrets/InMemorySecretStore.h"
#include "Support/ManualClock.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"

#include "../Support/PaintedAgain.h"
#include "../Support/Settle.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane {
namespace {

using platform::AuthorizationStatus;
using test::LocalHTTPServer;
using test::ScriptedResponse;

// Builds one notification as the service would send it. The createdAt is the same for each item,
// 2027-05-01 09:30 UTC, so a test gets different relative times by moving the page's moment and
// not the item.
QJsonObject itemJson(const QString& id, const QString& category, bool read, const QString& title,
                     const QString& body, const QString& link = {}) {
    QJsonObject json{{"id", id},
                     {"category", category},
                     {"title", title},
                     {"body", body},
                     {"link", link},
                     {"read", read},
                     {"createdAt", "2027-05-01T09:30:00Z"}};
    // An unread item carries no readAt key at all, instead of an empty one.
    if (read)
        json.insert("readAt", "2027-05-02T10:00:00Z");
    return json;
}

// Runs the real model and API client against a local HTTP server. The member order matters: the
// API reads the server's address and takes the session, the defaults need the temporary folder,
// and the model takes pointers to both the API and the defaults. Members are destroyed in reverse,
// so the model goes before what it points to.
class NotificationsPage : public test::ViewTest {
protected:
    const QString list = QStringLiteral("/v1/notifications");
    const QString unreadCount = QStringLiteral("/v1/notifications/unread-count");
    LocalHTTPServer server;
    std::shared_ptr<SessionStore> session{std::make_shared<SessionStore>(
        std::make_shared<InMemorySecretStore>(), [] { return QDateTime::currentDateTimeUtc(); })};
    // The base URL ends in /v1, which is why the paths scripted on the server and looked up in its
    // requests start with /v1 too.
    CorvaneVPNAPI api{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session,
                      QStringLiteral("Test")};
    QTemporaryDir folder;
    // The defaults live in a file in this test's own temporary folder, so what one test stores
    // does not reach the next.
    platform::Defaults defaults{QStringLiteral("inbox-view-test"),
                                folder.filePath(QStringLiteral("defaults.plist"))};
    NotificationsModel model{&api, QStringLiteral("com.hollin.corvanevpn"), &defaults};
    QList<SettingsPane> opened;

    void SetUp() override {
        test::ViewTest::SetUp();
        // The session has to be in the store before a test starts the model. The token expires an
        // hour ahead on the same real clock that the store was given, so it stays valid through a
        // test.
        corvane::test::await(
            session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                           QStringLiteral("refresh-1")));
    }

    // Scripts the list and the unread count, then starts the model. Tests call it again halfway
    // through to give the model a new inbox. The unread count is passed on its own and not derived
    // from the items, and the total stays 45 however many items there are.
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
        // Waiting here lets callers read the model's items as soon as this returns.
        test::await(model.start(QStringLiteral("d-1")));
    }

    std::unique_ptr<NotificationsView> page() {
        auto view = std::make_unique<NotificationsView>(model, [this](SettingsPane pane) {
            opened.append(pane);
            return true;
        });
        // Pins the page's moment to 2 May, 12:00 UTC, which is 26 and a half hours after the items
        // were created, so that the times in the pictures do not depend on the day the tests run.
        EnvironmentValues::setFixedNow(view.get(), QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC));
        return view;
    }

    // Clicks an area of a row ("open", "remove") where the person would, at the place the row
    // paints it. A page never shown is laid out by drawing it once.
    static void clickInRow(NotificationsView& view, int row, const QString& area) {
        // Pending changes to the rows are delivered first, so that the area asked for below
        // belongs to the rows as they now stand.
        QCoreApplication::processEvents();
        if (!view.isVisible())
            (void)view.grab();
        const QRect at = view.list()->areaRect(row, area);
        // A failed assertion returns from this helper only: the calling test runs on and may then
        // fail again further down.
        ASSERT_FALSE(at.isEmpty()) << "no " << area.toStdString() << " in row " << row;
        // The click goes to the viewport, the widget a Qt item view takes its mouse events from,
        // so the area's rectangle is used in the viewport's coordinates.
        QTest::mouseClick(view.list()->view()->viewport(), Qt::LeftButton, {}, at.center());
        QCoreApplication::processEvents();
    }

    // Two unread items followed by two read ones, which is why tests pass an unread count of 2
    // with it. In each pair the first item has a link and the second has none.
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

    NotificationSheet sheet(model.items().first());
    test::galleryShot(QStringLiteral("notifications-sheet"), &sheet, QSize(460, 300));

    startWith({}, 0);
    auto empty = page();
    test::galleryShot(QStringLiteral("notifications-empty"), empty.get(), QSize(760, 420));

    // From here on the list request fails, so the reload below ends in an error.
    server.on("GET", list, ScriptedResponse::problem(500, "internal_error"));
    test::await(model.reload());
    // Without an error in the model, the last picture would show some other state under the name
    // of the error page.
    ASSERT_TRUE(model.error().has_value());
    auto failed = page();
    test::galleryShot(QStringLiteral("notifications-error"), failed.get(), QSize(760, 480));
}

// The rows' times are measured against the page's moment, and move on with it while shown.
TEST_F(NotificationsPage, TimesFollowThePagesMoment) {
    startWith(sample(), 2);
    NotificationsView view(model, [](SettingsPane) { return true; });
    const QDateTime createdAt = model.items().first().createdAt;
    // The items date from 1 May, 09:30, so the two moments lie a little over one day and a little
    // over eight days later. The view stays the same in both passes: the second shows that a row
    // already made takes up a new moment.
    for (const QDateTime& moment : {QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC),
                                    QDateTime(QDate(2027, 5, 9), QTime(12, 0), Qt::UTC)}) {
        EnvironmentValues::setFixedNow(&view, moment);
        test::settle();
        ASSERT_EQ(view.list()->listed().first(), QStringLiteral("n1"));
        EXPECT_EQ(view.list()->paintedRow(0)->time()->fullText(), formatRelative(createdAt, moment))
            << moment.toString(Qt::ISODate).toStdString();
    }
}

// Rows painted again after their time, their width or the scheme changed show the change.
TEST_F(NotificationsPage, RowsPaintedAgainShowWhatChanged) {
    startWith(sample(), 2);
    QDateTime moment(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC);
    // Takes the moment by reference: once the "a week later" step has moved it, the fresh pages
    // made for comparison are set to the new moment as well.
    const auto shown = [&moment](NotificationsView& view, QSize size) {
        EnvironmentValues::setFixedNow(&view, moment);
        view.resize(size);
        view.show();
    };
    const auto make = [this] {
        return std::make_unique<NotificationsView>(model, [](SettingsPane) { return true; });
    };
    const std::unique_ptr<NotificationsView> view = make();
    shown(*view, QSize(760, 760));
    // Makes a second page over the same model, at the moment and scheme then in force, and
    // pictures its list. Its rows have never been painted in an earlier state, so they show what
    // the long-lived page's rows have to look like.
    const auto fresh = [&](QSize size) {
        const std::unique_ptr<NotificationsView> other = make();
        shown(*other, size);
        test::settle();
        return other->list()->view()->grab().toImage();
    };
    test::expectRowsFollow<NotificationsView>(
        *view, [](NotificationsView& page) -> QWidget* { return page.list()->view(); }, fresh,
        {{"a week later",
          [&] {
              // Moves from 2 May to 9 May. The moment has to change before the next line hands it
              // to the page.
              moment = moment.addDays(7);
              shown(*view, view->size());
          }},
         {"a narrower page", [&view] { view->resize(640, 760); }},
         {"the dark scheme", [] { test::ViewTest::useScheme(ColorScheme::dark); }}});
}

// Refused notifications send the person to the desktop's settings; where no settings program is
// known, the card says what to do instead of the button doing nothing.
TEST_F(NotificationsPage, OpenSettingsWithoutASettingsProgramSaysWhereToGo) {
    // This notification centre is addressed to a bus name set apart for the test, with no service
    // meant to answer there. The model's permission then comes out as denied, which the page needs
    // before it offers its settings button.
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
        // The callback's result tells the page whether a settings program was opened: true in the
        // first pass, false in the second.
        NotificationsView view(model, [&](SettingsPane pane) {
            asked.append(pane);
            return settingsProgram;
        });
        EnvironmentValues::setFixedNow(&view, QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC));
        // Two clicks show that the button still asks after a first attempt, failed or not, and
        // that a second failure adds no second hint. The button is looked up before each click, so
        // the test does not rely on the same one outliving the first.
        for (int click = 0; click < 2; ++click) {
            auto* button = view.findChild<CorvaneVPNButton*>(QStringLiteral("permission"));
            ASSERT_NE(button, nullptr);
            button->click();
            test::settle();
        }
        EXPECT_EQ(asked, (QList<SettingsPane>{SettingsPane::notifications, SettingsPane::notifications}));
        const QList<Text*> hints = view.findChildren<Text*>(QStringLiteral("settingsMissing"));
        // The hint exists in both passes, and only its visibility tells them apart. That is why
        // the number is checked before the result of the pass is.
        ASSERT_EQ(hints.size(), 1);
        if (settingsProgram) {
            EXPECT_TRUE(hints.first()->isHidden());
            continue;
        }
        EXPECT_FALSE(hints.first()->isHidden());
        EXPECT_EQ(hints.first()->fullText(),
                  QStringLiteral("Your desktop's settings can't be opened from here. Open them yourself and "
                                 "turn on notifications for CorvaneVPN."));
        test::galleryShot(QStringLiteral("notifications-settings-missing"), &view, QSize(760, 420));
    }
}

// Follows one notification all the way: a click on its row opens the sheet and marks it read, and
// the sheet's button then hands the link's destination to the model and ends the reading.
TEST_F(NotificationsPage, ReadingANotificationMarksItReadAndItsButtonLeadsOn) {
    startWith(sample(), 2);
    auto view = page();
    view->resize(760, 700);
    view->show();
    // Scripted before the click, since opening the row sends this request.
    server.on("POST", QStringLiteral("/v1/notifications/n1/read"), ScriptedResponse{204, {}, {}, {}});
    // Shown, the page reloads the inbox: its answer is in before the click.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.requests("GET", list).size() >= 2 && !model.loading(); }, 10000));
    test::settle();
    ASSERT_EQ(view->list()->listed().first(), QStringLiteral("n1"));
    clickInRow(*view, 0, QStringLiteral("open"));
    ASSERT_TRUE(view->screen()->reading().has_value());
    EXPECT_EQ(view->screen()->reading()->id, QStringLiteral("n1"));
    // The model lowers the count itself: the service's scripted unread count still says 2.
    EXPECT_EQ(model.unread(), 1);
    // Opening a notification only shows it. Its link is not followed until the button in the sheet
    // is clicked.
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
    EXPECT_FALSE(view->screen()->reading().has_value());
}

TEST_F(NotificationsPage, MarkAllReadAndShowOlderReachTheService) {
    startWith(sample(), 2, 2);
    auto view = page();
    server.on("POST", QStringLiteral("/v1/notifications/read"),
              ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"marked", 2}}}})));
    auto* markAll = view->findChild<CorvaneVPNButton*>(QStringLiteral("markAllRead"));
    ASSERT_TRUE(markAll->isEnabled());
    markAll->click();
    // Checked right after the click, before the test waits for the request: the count and the
    // button do not wait for the service's answer.
    EXPECT_EQ(model.unread(), 0);
    EXPECT_FALSE(markAll->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server.requests("POST", QStringLiteral("/v1/notifications/read")).isEmpty(); }, 10000));

    auto* older = view->findChild<CorvaneVPNButton*>(QStringLiteral("showOlder"));
    ASSERT_NE(older, nullptr);
    // Starting the model has already asked for the list, so the test looks for one request more
    // than before the click and not for the first.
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
    test::settle();
    ASSERT_EQ(view->list()->listed().at(1), QStringLiteral("n2"));
    clickInRow(*view, 1, QStringLiteral("remove"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("GET", list).size() > before; }, 10000));
    // The request reaching the server is not yet the end of the reload. The items are counted only
    // once the model has taken in the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 10000));
    // The scripted list still holds all four items, so the refused removal leaves n2 in the inbox.
    EXPECT_EQ(model.items().size(), 4);
}

// A long inbox scrolls in its list: the header and "Show Older" stay on the page, and each row in
// sight, scrolled to or not, is as tall as its own body wraps to, where a click on it lands.
TEST_F(NotificationsPage, ALongInboxScrollsInItsListUnderTheHeader) {
    const QStringList sentences{"Someone signed in from Firefox on Linux in Berlin.",
                                "We'll charge your saved card for another year of CorvaneVPN, and your plan "
                                "goes on as it is.",
                                "Lisbon and Warsaw are live."};
    QJsonArray items;
    for (int i = 0; i < 60; ++i) {
        QStringList body;
        // The bodies run through 1, 3, 5, 2 and 4 sentences and start at a different sentence each
        // time. For i = 2, 14 % 5 is 4, which gives five sentences. Neighbouring rows therefore
        // wrap to different heights, and a height taken from the wrong row shows up.
        for (int part = 0; part <= (i * 7) % 5; ++part)
            body.append(sentences.at((i + part) % sentences.size()));
        items.append(itemJson(QStringLiteral("n%1").arg(i), "security", i % 3 == 0,
                              QStringLiteral("Notification %1").arg(i), body.join(QLatin1Char(' '))));
    }
    startWith(items, 20, 2);
    auto view = page();
    view->resize(760, 700);
    view->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.requests("GET", list).size() >= 2 && !model.loading(); }, 10000));
    test::settle();
    QListView* rows = view->list()->view();
    ASSERT_EQ(rows->model()->rowCount(), 60);

    // The whole widget has to lie inside the page, so a header or button that is partly pushed out
    // counts as out of sight.
    const auto inSight = [&view](QWidget* widget) {
        const QRect at(widget->mapTo(view.get(), QPoint()), widget->size());
        return view->rect().contains(at);
    };
    EXPECT_TRUE(inSight(view->markAllButton()));
    EXPECT_TRUE(inSight(view->list()->olderButton()));
    EXPECT_TRUE(inSight(rows));

    // A real row widget used only for measuring. It is never put on the screen, and it is filled
    // with one item after another to give the height the painted row has to match.
    NotificationRow probe(rows);
    probe.setAttribute(Qt::WA_DontShowOnScreen);
    const auto expectRowsInSightMeasured = [&] {
        int shown = 0;
        for (int row = 0; row < 60; ++row) {
            const QRect rect = rows->visualRect(rows->model()->index(row, 0));
            if (!rect.intersects(rows->viewport()->rect()))
                continue;
            ++shown;
            probe.showItem(view->screen()->rows()->at(row), view->screen()->clock()->now());
            // The divider is part of the list row's rectangle but not of the row widget's height,
            // so it is added for the rows that have one.
            const int divider = InboxDecisions::dividerAfter(row, 60) ? NotificationDelegate::kDivider : 0;
            EXPECT_EQ(rect.height(), probe.heightForWidth(rows->viewport()->width()) + divider)
                << "row " << row;
        }
        // Keeps the check from passing with nothing measured, as it would if no row touched the
        // viewport.
        EXPECT_GT(shown, 1);
    };
    expectRowsInSightMeasured();

    // Brings in rows that were out of sight during the first measurement, so that their heights
    // are checked too.
    rows->scrollTo(rows->model()->index(50, 0));
    test::settle();
    EXPECT_TRUE(rows->viewport()->rect().intersects(rows->visualRect(rows->model()->index(50, 0))));
    expectRowsInSightMeasured();
    EXPECT_TRUE(inSight(view->markAllButton()));

    // Item 50 is unread, as 50 % 3 is 2, so opening it sends this request.
    server.on("POST", QStringLiteral("/v1/notifications/n50/read"), ScriptedResponse{204, {}, {}, {}});
    clickInRow(*view, 50, QStringLiteral("open"));
    ASSERT_TRUE(view->screen()->reading().has_value());
    EXPECT_EQ(view->screen()->reading()->id, QStringLiteral("n50"));
}

// Built once, the page only updates: a minute's tick, an arriving item, older ones and a sign-out
// and in make no widget; the tick changes no row and the arrival inserts one.
TEST_F(NotificationsPage, ThePageMakesNoWidgetAfterItsFirstBuild) {
    // The clock starts 30 seconds after the items were created. One minute more makes 90 seconds,
    // enough to change the relative time in the first row.
    ManualClock clock(QDateTime(QDate(2027, 5, 1), QTime(9, 30, 30), Qt::UTC));
    startWith(sample(), 2, 2);
    NotificationsView view(
        model, [](SettingsPane) { return true; }, clock);
    view.resize(760, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 10000));
    test::settle();
    ASSERT_EQ(view.list()->listed(), (QStringList{"n1", "n2", "n3", "n4"}));
    ::WidgetCensus census;
    // The spies stay on this one model object to the end of the test. They are made after the
    // first items are in, so they count only what comes later.
    QAbstractItemModel* rows = view.list()->view()->model();
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

    const QString before = view.list()->paintedRow(0)->time()->fullText();
    clock.advance(std::chrono::minutes(1));
    test::settle();
    EXPECT_NE(view.list()->paintedRow(0)->time()->fullText(), before);
    // The new time shows without any signal from the model: the passing of time is a matter for
    // painting, not a change to the rows' data.
    EXPECT_EQ(changed.count() + inserted.count() + reset.count(), 0);

    QJsonArray arrived = sample();
    arrived.prepend(itemJson("n0", "security", false, "Another sign-in", "From Chrome on Windows."));
    startWith(arrived, 3, 2);
    test::settle();
    EXPECT_EQ(view.list()->listed(), (QStringList{"n0", "n1", "n2", "n3", "n4"}));
    // One signal for row 0 to row 0 means the four known rows stayed in place and only n0 was
    // added above them.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 0);

    // The answer for the older page: page 2 of 2 with one item. Added to the five listed it makes
    // six, and with no page left the button hides.
    server.on(
        "GET", list,
        ScriptedResponse::json(
            200, QJsonDocument(QJsonObject{
                     {"data", QJsonArray{itemJson("n5", "service", true, "Older", "From before.")}},
                     {"meta", QJsonObject{{"lastPage", 2}, {"page", 2}, {"perPage", 20}, {"total", 6}}}})));
    view.list()->olderButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.list()->listed().size() == 6; }, 10000));
    EXPECT_TRUE(view.list()->olderButton()->isHidden());

    model.signOut();
    test::settle();
    EXPECT_TRUE(view.list()->listed().isEmpty());
    startWith(sample(), 2, 2);
    test::settle();
    // Paints at once, so that a widget made while painting the returned rows would still be
    // counted below.
    view.repaint();
    EXPECT_EQ(view.list()->listed(), (QStringList{"n1", "n2", "n3", "n4"}));
    // Signing out emptied the list and signing in filled it again, both without a model reset.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

} // namespace
} // namespace corvane
