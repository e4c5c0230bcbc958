/*
 * Drives the main view and the root view against a preview model and checks both directions:
 * clicks must reach the model, and changes made in the model must show in the widgets. Each test
 * first puts the model in the state it needs and then builds a view on it, because makeModel()
 * replaces the model a living view would still refer to. Time has two separate parts: the manual
 * timers decide when a tick happens, and the fixed time in the environment decides what that tick
 * reads, so countdown tests move both. The last test checks no values and only renders pictures.
 */
#include "MainWindowFixture.h"
#include "Views/Sheets/WindowSheets.h"
#include <QAccessible>

#include "Views/Account/AccountPageTab.h"
#include "Views/Main/MainView.h"
#include "Views/Main/RootView.h"
#include "Views/Main/Sidebar.h"
#include "Views/Main/SidebarRow.h"

#include "../Support/Settle.h"
#include "../Support/WidgetSnapshot.h"
#include "Gallery.h"
#include "WaitUntil.h"

#include "Billing/MacSheets.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Look/Environment.h"
#include "Kit/Notices/NoticeBanner.h"
#include "Kit/Page/StagedPageHost.h"
#include "Kit/Text/Text.h"
#include "Notifications/NotificationsModel.h"
#include "Protection/ProtectionModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace corvane::test {
namespace {

// A view is a local of its test, so it is destroyed before the timers, the model and the billing
// model it was handed. Keep it that way: a view stored in the fixture would have to be declared
// after all of them.
class MainViewTest : public MainWindowTest {
protected:
    // Uses whichever model is current, so a test that wants another connection state calls
    // makeModel() before this and not after.
    std::unique_ptr<MainView> makeView() {
        auto view = std::make_unique<MainView>(
            *model, *billing, [this] { ++settingsOpened; }, nullptr, timers);
        // The view gets a size but is not shown. Hidden, it has its new page as soon as a click
        // has settled; the on-screen test below covers the slower path.
        view->resize(1000, 700);
        return view;
    }
    // Keeps the order of banners(), so comparing with a list checks which banners are up and their
    // order at once.
    static QStringList bannerNames(const MainView& view) {
        QStringList names;
        for (NoticeBanner* banner : view.banners())
            names.append(banner->objectName());
        return names;
    }

    ManualTimerSource timers;
    // Counts calls of the settings callback, so a test can tell one opening from two.
    int settingsOpened = 0;
};

TEST_F(MainViewTest, SidebarClicksSelectPagesThroughTheModel) {
    auto view = makeView();
    EXPECT_EQ(view->pageWidget()->objectName(), QStringLiteral("page.connect"));

    // click() also runs queued events and deferred deletes, so a replaced page may be gone
    // afterwards. That is why pageWidget() is asked for again after each click and not kept.
    click(view.get(), QStringLiteral("sidebar.locations"));
    EXPECT_EQ(model->screen(), Screen::locations);
    EXPECT_EQ(view->pageWidget()->objectName(), QStringLiteral("page.locations"));

    // The invite page leaves the model's screen alone, and only its row is selected.
    click(view.get(), QStringLiteral("sidebar.invite"));
    EXPECT_EQ(model->screen(), Screen::locations);
    EXPECT_EQ(view->page(), MainPage::invite());
    EXPECT_EQ(view->pageWidget()->objectName(), QStringLiteral("page.invite"));
    EXPECT_TRUE(view->sidebar()->inviteRow()->isSelected());
    for (SidebarRow* row : view->sidebar()->screenRows())
        EXPECT_FALSE(row->isSelected()) << row->objectName().toStdString();

    // The model's screen has been locations all along, so this click changes nothing there. The
    // view must leave the invite page because of the click itself, not because of a screen change.
    click(view.get(), QStringLiteral("sidebar.locations"));
    EXPECT_EQ(view->page(), MainPage::screen(Screen::locations));

    // The account page from elsewhere opens on its overview; choosing it again keeps the tab.
    view->accountTab()->set(AccountTab::privacy);
    // The privacy tab was set while the locations page was up, so finding overview here shows that
    // arriving at the page resets the tab.
    click(view.get(), QStringLiteral("sidebar.user"));
    EXPECT_EQ(model->screen(), Screen::user);
    EXPECT_EQ(view->accountTab()->value(), AccountTab::overview);
    view->accountTab()->set(AccountTab::security);
    // The user page is already shown, so this second click is no arrival and security has to
    // survive it.
    click(view.get(), QStringLiteral("sidebar.user"));
    EXPECT_EQ(view->accountTab()->value(), AccountTab::security);

    // Settings is not a page of this view: the row runs the callback from makeView() and must not
    // take the selection.
    click(view.get(), QStringLiteral("sidebar.settings"));
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_FALSE(view->sidebar()->settingsRow()->isSelected());
}

// A screen reader hears a row as the same kind of thing whether or not it is the shown page; the
// selection is a state, and pressing the row opens its page.
TEST_F(MainViewTest, SidebarRowsKeepTheirRoleAndPressOpensTheirPage) {
    auto view = makeView();
    SidebarRow* connect = view->sidebar()->findChild<SidebarRow*>(QStringLiteral("sidebar.connect"));
    SidebarRow* locations = view->sidebar()->findChild<SidebarRow*>(QStringLiteral("sidebar.locations"));
    ASSERT_TRUE(connect && locations);
    // Qt's accessibility cache owns these interfaces, so the test does not delete them. Both are
    // kept across the press below, so the same two objects have to report the swapped selection.
    QAccessibleInterface* selected = QAccessible::queryAccessibleInterface(connect);
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(locations);
    EXPECT_EQ(selected->role(), other->role());
    EXPECT_TRUE(selected->state().selected);
    EXPECT_FALSE(other->state().selected);
    EXPECT_EQ(other->text(QAccessible::Name), locations->text());

    // Goes through the accessible action as a screen reader would, not through click(). No events
    // are run afterwards, so the selection has to move within the action.
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model->screen(), Screen::locations);
    EXPECT_EQ(other->role(), selected->role());
    EXPECT_TRUE(other->state().selected);
    EXPECT_FALSE(selected->state().selected);
}

TEST_F(MainViewTest, AScreenChangeFromElsewhereLeavesTheInvitePage) {
    auto view = makeView();
    view->selectPage(MainPage::invite());
    // The change comes from the model with no row pressed, and to a screen other than the current
    // one, so the view sees a real change and gives up the invite page for it.
    model->setScreen(Screen::devices);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->page(), MainPage::screen(Screen::devices));
    EXPECT_EQ(view->pageWidget()->objectName(), QStringLiteral("page.devices"));
}

// The destination is set before any view exists, so building the view has to pick it up; the later
// ones arrive while a view is there to follow the model.
TEST_F(MainViewTest, APendingDestinationIsOpenedOnceWhenTheWindowComes) {
    model->notifications().setPendingDestination(NotificationDestination::account(AccountPage::security));
    auto view = makeView();
    EXPECT_EQ(model->screen(), Screen::user);
    EXPECT_EQ(view->accountTab()->value(), AccountTab::security);
    // Clearing the destination is what makes it open once: left in place, the next window would
    // open it again.
    EXPECT_FALSE(model->notifications().pendingDestination().has_value());

    // Later ones while it is shown: a screen keeps the tab; the invitation opens the invite page.
    model->notifications().setPendingDestination(NotificationDestination::screen(Screen::user));
    EXPECT_EQ(view->accountTab()->value(), AccountTab::security);
    // No events are run between setting this and the checks, so the view has to open the page and
    // clear the destination within the setter.
    model->notifications().setPendingDestination(NotificationDestination::invite());
    EXPECT_EQ(view->page(), MainPage::invite());
    EXPECT_FALSE(model->notifications().pendingDestination().has_value());
}

TEST_F(MainViewTest, OnScreenTheRefreshWaitsForTheFrameAndPagesArriveInLaterTurns) {
    auto view = makeView();
    // The spy is attached before show(), so a refresh started inside show() would be counted. Zero
    // straight after it means the refresh was left for a later turn.
    QSignalSpy refreshing(model.get(), &AppModel::refreshingChanged);
    view->show();
    EXPECT_EQ(refreshing.count(), 0);
    // It runs (and, as the preview holds no session, ends) after the frame.
    EXPECT_TRUE(test::waitUntil(model.get(), &AppModel::refreshingChanged,
                                [&] { return refreshing.count() > 0 && !model->refreshing(); }));

    // The old page is kept for comparison: on screen, even the settling inside click() must not
    // have swapped it yet. Its parent is the host whose signal is waited for, so the host is
    // looked up before the swap.
    QWidget* before = view->pageWidget();
    click(view.get(), QStringLiteral("sidebar.devices"));
    EXPECT_EQ(view->pageWidget(), before);
    auto* host = qobject_cast<StagedPageHost*>(before->parentWidget());
    ASSERT_NE(host, nullptr);
    // The condition asks the view for its page each time, because the pointer taken before the
    // click names the old page.
    EXPECT_TRUE(test::waitUntil(host, &StagedPageHost::pageShown, [&] {
        return view->pageWidget()->objectName() == QStringLiteral("page.devices");
    }));
    EXPECT_TRUE(view->pageWidget()->isVisible());
}

TEST_F(MainViewTest, BannersFollowTheModelAndTheirActionsReachIt) {
    auto view = makeView();
    EXPECT_TRUE(view->banners().isEmpty());

    model->setLoadError(QStringLiteral("Couldn't remove the device. Check your connection and try again."));
    model->setRefreshError(
        QStringLiteral("Couldn't refresh your account. Check your connection and try again."));
    // Read without running events, so the banners have to follow the setters directly. The load
    // error stands before the refresh error.
    EXPECT_EQ(bannerNames(*view), (QStringList{"banner.loadError", "banner.refreshError"}));

    // The load error's button dismisses it: the model's error is cleared and the banner goes as a
    // result, while the refresh error stays.
    view->banners()[0]->actionButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->loadError().has_value());
    EXPECT_EQ(bannerNames(*view), QStringList{"banner.refreshError"});

    // While a refresh runs the banner says so and cannot be clicked.
    model->setRefreshing(true);
    // value(0) gives null on an empty list where operator[] would be out of range, so a missing
    // banner fails the assertion below and does not crash the test.
    NoticeBanner* retrying = view->banners().value(0);
    ASSERT_NE(retrying, nullptr);
    EXPECT_EQ(retrying->actionButton()->text(), QStringLiteral("Retrying…"));
    EXPECT_FALSE(retrying->actionButton()->isEnabled());
    // The refresh error was never cleared, so ending the refresh brings the same message back with
    // a button that works. The banner is looked up again in case it is another widget.
    model->setRefreshing(false);
    EXPECT_EQ(view->banners().value(0)->actionButton()->text(), QStringLiteral("Retry"));
}

TEST_F(MainViewTest, ThePauseBannerCountsDownEveryThirtySeconds) {
    // The pause is made on a connected model, and the model is replaced before the view is built
    // on it.
    makeModel(ConnectionState::connected(QDateTime::currentDateTimeUtc()));
    model->pauseStatus(10);
    ASSERT_TRUE(model->protection().pausedUntil().has_value());
    // Each fixed time below is counted back from this end, so the expected minutes do not depend
    // on how long the test takes to run.
    const QDateTime until = *model->protection().pausedUntil();
    auto view = makeView();
    EnvironmentValues::setFixedNow(view.get(), until.addSecs(-10 * 60));
    // Setting the time is not enough to rely on: the 30 seconds let the countdown tick and read
    // it. With 600 seconds left the text says 10 min.
    timers.advance(std::chrono::seconds(30));
    ASSERT_EQ(bannerNames(*view), QStringList{"banner.paused"});
    EXPECT_EQ(view->banners()[0]->message()->fullText(),
              QStringLiteral("Phishing protection paused. Resumes in 10 min."));

    // Now 4 * 60 + 10 = 250 seconds are left. Part of a minute counts as a whole one, so the next
    // tick must say 5 min and not 4.
    EnvironmentValues::setFixedNow(view.get(), until.addSecs(-4 * 60 - 10));
    // After 29 seconds no tick has come and the old text stands, though the time has already
    // moved. One second more completes the 30 and brings the new text.
    timers.advance(std::chrono::seconds(29));
    EXPECT_TRUE(view->banners()[0]->message()->fullText().contains(QStringLiteral("10 min")));
    timers.advance(std::chrono::seconds(1));
    EXPECT_EQ(view->banners()[0]->message()->fullText(),
              QStringLiteral("Phishing protection paused. Resumes in 5 min."));
    // Two ticks have passed and one timer is waiting, so ticks do not pile up.
    EXPECT_EQ(timers.pending(), 1);
}

// The sidebar and the banners are built once: a minute of status, the pause counting down, a place
// switch, a banner that arrives and a sign-out and in change what they show in place.
TEST_F(MainViewTest, StatusAPlaceSwitchAndASignOutAndInMakeNoSidebarOrBannerWidget) {
    makeModel(ConnectionState::connected(QDateTime::currentDateTimeUtc()));
    model->pauseStatus(10);
    const QDateTime until = *model->protection().pausedUntil();
    model->setLoadError(QStringLiteral("Couldn't remove the device. Check your connection and try again."));
    auto view = makeView();
    EnvironmentValues::setFixedNow(view.get(), until.addSecs(-10 * 60));
    // Settling before the snapshots lets work left over from building the view finish, so it is
    // not mistaken for a change later.
    test::settle();
    ASSERT_EQ(bannerNames(*view), (QStringList{"banner.paused", "banner.loadError"}));
    QWidget* bannerStack = view->banners().first()->parentWidget();
    const test::WidgetSnapshot sidebar(view->sidebar());
    // The refresh error only arrives after this snapshot, yet the stack must compare equal at the
    // end. Its banner therefore has to exist already while it is not listed.
    const test::WidgetSnapshot banners(bannerStack);

    for (int second = 1; second <= 60; ++second) {
        // A copy of the current status with only the byte count raised, so each round is a real
        // change that has to be shown in place.
        TunnelStatus status = *model->tunnelStatus();
        status.bytesReceived += 1024;
        model->setTunnelStatus(status);
        if (second % kPauseCountdownSeconds == 0) {
            // The time moves in step with the timers. At second 60 it stands 600 - 60 = 540
            // seconds before the end, which is the 9 min expected after the loop.
            EnvironmentValues::setFixedNow(view.get(), until.addSecs(-10 * 60 + second));
            timers.advance(std::chrono::seconds(kPauseCountdownSeconds));
        }
        test::settle();
    }
    ASSERT_EQ(bannerNames(*view), (QStringList{"banner.paused", "banner.loadError"}));
    EXPECT_EQ(view->banners()[0]->message()->fullText(),
              QStringLiteral("Phishing protection paused. Resumes in 9 min."));
    model->setTarget(ConnectTarget::location(QStringLiteral("de-fsn")));
    model->setRefreshError(
        QStringLiteral("Couldn't refresh your account. Check your connection and try again."));
    // The user and the device ID are copied out first, since the setters below empty the values
    // they are read from.
    const User user = *model->user();
    const QString device = *model->deviceID();
    model->setUser(std::nullopt);
    model->setDeviceID(std::nullopt);
    // Settling between the two halves makes the view really go through the signed-out state;
    // without it, the sign-out and sign-in could be taken as one change.
    test::settle();
    model->setUser(user);
    model->setDeviceID(device);
    test::settle();

    EXPECT_EQ(bannerNames(*view), (QStringList{"banner.paused", "banner.loadError", "banner.refreshError"}));
    EXPECT_TRUE(sidebar.unchanged()) << "the sidebar made or lost widgets";
    EXPECT_TRUE(banners.unchanged()) << "the banners were made anew";
}

TEST_F(MainViewTest, TheAccountCardOffersPlansWithoutAccess) {
    auto view = makeView();
    Sidebar* sidebar = view->sidebar();
    EXPECT_EQ(sidebar->deviceName()->fullText(), model->thisDevice()->name);
    EXPECT_EQ(sidebar->accountLine()->fullText(),
              QStringLiteral("%1 of %2 devices").arg(model->devices().used).arg(model->devices().limit));
    // isVisibleTo() asks whether the button would show if the sidebar did. The window is never
    // shown here, so isVisible() would be false in any case and prove nothing.
    EXPECT_FALSE(sidebar->planButton()->isVisibleTo(sidebar));

    // Without a record of this computer the card names the computer itself.
    model->simulateNoPlan(std::nullopt);
    test::settle();
    EXPECT_EQ(sidebar->deviceName()->fullText(), model->platform().deviceName());
    // The separator at the end belongs to the line's own text; the words "See Plans" are checked
    // on the button.
    EXPECT_EQ(sidebar->accountLine()->fullText(), QStringLiteral("No active plan · "));
    EXPECT_EQ(sidebar->planButton()->text(), QStringLiteral("See Plans"));
    click(view.get(), QStringLiteral("sidebar.plans"));
    EXPECT_EQ(windowSheets(view.get()).current(), MacSheet::plans());
}

TEST_F(MainViewTest, TheRootViewFollowsThePhaseAndStartsTheMainViewAfresh) {
    model->setPhase(AppModel::Phase::launching);
    // The location is given outright, so the result does not depend on where the test program
    // itself runs.
    RootView root(*model, *billing, RootEnvironment{.outsideApplications = false, .timers = &timers});
    EXPECT_EQ(root.screen(), RootScreen::launching);
    EXPECT_NE(root.screenWidget()->findChild<LoadingIndicator*>(), nullptr);

    model->setPhase(AppModel::Phase::ready);
    auto* main = qobject_cast<MainView*>(root.screenWidget());
    ASSERT_NE(main, nullptr);
    // Leaves a mark on this main view: if it were reused after the sign-in, the invite page would
    // still be up.
    main->selectPage(MainPage::invite());

    // A sheet asked for before the sign-out does not come up after the next sign-in.
    windowSheets(&root).setCurrent(MacSheet::status());
    // The reason is set before the phase, so the sign-in screen has it when the phase change
    // brings that screen up.
    model->setSessionEndReason(FailureReason::signedOut);
    model->setPhase(AppModel::Phase::signedOut);
    EXPECT_EQ(root.screen(), RootScreen::signIn);
    EXPECT_FALSE(windowSheets(&root).current().has_value());
    // Signed out by the service, the sign-in screen says why.
    auto* notice = root.screenWidget()->findChild<NoticeCard*>(QStringLiteral("signedOutNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message()->fullText(), message(FailureReason::signedOut));
    model->setPhase(AppModel::Phase::ready);
    // The main view from before the sign-out must not be used any more, so the pointer is taken
    // again from the root.
    main = qobject_cast<MainView*>(root.screenWidget());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->page(), MainPage::screen(model->screen()));
    EXPECT_EQ(main->accountTab()->value(), AccountTab::overview);

    // A copy outside ~/Applications shows the move prompt whatever the phase.
    root.setEnvironment(RootEnvironment{.outsideApplications = true});
    // The phase is still ready here, so the move prompt goes ahead of the main view.
    EXPECT_EQ(root.screen(), RootScreen::moveToApplications);
}

// ---- pictures ---------------------------------------------------------------------------------

TEST_F(MainViewTest, Gallery) {
    // Each picture has its own block so that its view is destroyed at the closing brace, before
    // the next block replaces the model under it.
    const QSize window(1000, 700);
    {
        auto view = makeView();
        galleryShot(QStringLiteral("main-connect"), view.get(), window);
    }
    {
        makeModel(ConnectionState::connected(QDateTime::currentDateTimeUtc()));
        model->pauseStatus(10);
        model->setLoadError(
            QStringLiteral("Couldn't remove the device. Check your connection and try again."));
        model->setRefreshError(
            QStringLiteral("Couldn't refresh your account. Check your connection and try again."));
        model->setRefreshing(true);
        auto view = makeView();
        view->selectPage(MainPage::invite());
        // Ties the time to the pause and not to the clock, so the picture comes out the same on
        // each run.
        EnvironmentValues::setFixedNow(view.get(), *model->protection().pausedUntil());
        galleryShot(QStringLiteral("main-banners-invite"), view.get(), window);
    }
    {
        makeModel(ConnectionState::disconnected());
        model->simulateNoPlan(std::nullopt);
        auto view = makeView();
        view->selectPage(MainPage::screen(Screen::devices));
        galleryShot(QStringLiteral("main-no-plan"), view.get(), window);
    }
    {
        makeModel(ConnectionState::disconnected());
        // Unlike the picture before, there is a subscription on record and it has expired, so the
        // two ways of having no plan can be compared.
        Subscription ended{.planCode = QStringLiteral("plus"), .status = Subscription::Status::expired};
        model->simulateNoPlan(ended);
        auto view = makeView();
        galleryShot(QStringLiteral("main-plan-ended"), view.get(), window);
    }
    {
        makeModel(ConnectionState::disconnected());
        // Keeps the preview's devices and changes only the two counts, with 0 for the limit.
        model->setDevices(DeviceList{model->devices().devices, 3, 0});
        auto view = makeView();
        galleryShot(QStringLiteral("main-no-device-limit"), view.get(), window);
    }
    {
        // Comes after the main view pictures because it reuses the last model and leaves it in the
        // launching phase.
        model->setPhase(AppModel::Phase::launching);
        RootView root(*model, *billing, RootEnvironment{.outsideApplications = false});
        galleryShot(QStringLiteral("root-launching"), &root, window);
    }
    // The badge counts are 0, 7 and 120, so the pictures cover no badge, one digit and three
    // digits at the same row width.
    for (const auto& [name, spec] : {
             std::pair{QStringLiteral("sidebar-row-selected"),
                       SidebarRowSpec{"r", "Devices", "laptopcomputer.and.iphone", true, 0, std::nullopt}},
             std::pair{QStringLiteral("sidebar-row-badge"),
                       SidebarRowSpec{"r", "Notifications", "bell", false, 7, std::nullopt}},
             std::pair{QStringLiteral("sidebar-row-badge-many"),
                       SidebarRowSpec{"r", "Notifications", "bell", true, 120, std::nullopt}},
         }) {
        // The row gets an empty callback, since it is only drawn and never pressed.
        SidebarRow row(spec, {});
        galleryShot(name, &row, QSize(220, 40));
    }
}

} // namespace
} // namespace corvane::test
