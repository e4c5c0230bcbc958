// The settings window and its pages: pictures, and click-throughs against the preview model.

#include "../Support/CensusMoments.h"
#include "../Support/Settle.h"
#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/Sheet.h"
#include "Views/Common/SettingRows.h"
#include "Views/Common/WindowActions.h"
#include "Views/Settings/AboutMenuItem.h"
#include "Views/Settings/AccountSettingsPage.h"
#include "Views/Settings/GeneralSettingsPage.h"
#include "Views/Settings/LoginItem.h"
#include "Views/Settings/NetworkSettingsPage.h"
#include "Views/Settings/NotificationSettingsPage.h"
#include "Views/Settings/ProtectionSettingsPage.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/SettingsWindow.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"
#include "Model/AppPlatform.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "Shell/AppUpdateCheck.h"
#include "TrustedNetworks/TrustedNetwork.h"
#include "TrustedNetworks/WiFiNetwork.h"

#include "Defaults/Defaults.h"

#include "Color/AppliedAppearance.h"
#include "Kit/Controls/Button.h"
#include "Kit/Text/Text.h"
#include "TunnelCommandsSettled.h"
#include "Views/WidgetCensus.h"
#include "WiFiPreviewModel.h"

#include "AwaitTask.h"

#include "Secrets/SecretsOnWorker.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <functional>

namespace corvane {
namespace {

using test::galleryShot;

// Builds the settings window and its pages on a preview AppModel, works their controls, and checks
// what reaches the preferences, the login item and the applied colour scheme. Other tests go the
// opposite way, changing the model and reading the controls. Models and defaults are declared
// before the views that take them by reference, so they are destroyed after them. Results that
// arrive in a later turn of the event loop are awaited through a signal spy or qWaitFor, for at
// most this many milliseconds a wait, or given time by settle.
constexpr int kWaitMs = 10000;

// Restores what these tests change outside their own objects. The base class's own teardown runs
// last.
class SettingsViewTest : public test::ViewTest {
protected:
    void TearDown() override {
        // The applied scheme is shared by the whole process: a test that left Dark applied would
        // change the starting point and the pictures of the next one.
        AppliedAppearance::shared().apply(std::nullopt);
        test::ViewTest::TearDown();
    }
};

using test::click;
using test::find;

// Gives a suite under a new random name on each call, so no tab stored by another test or an
// earlier run is read back. A test that reopens a view must therefore keep one reference and pass
// it twice.
platform::Defaults& freshDefaults() {
    return *platform::Defaults::suite(QStringLiteral("corvanevpn.settings-test.") +
                                      QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// A login item that the desktop refuses to change.
class RefusingLoginItem final : public LoginItem {
public:
    bool isEnabled() const override { return false; }
    // The state stays false after the throw, so a page that reads it back finds the change did not
    // happen.
    void setEnabled(bool) override { throw LoginItemError(); }
};

// Holds the login state in memory, so the tests leave the person's real autostart entry alone. The
// field is public: a test sets it before handing the item to a page and reads it afterwards
// through a reference.
class RecordingLoginItem final : public LoginItem {
public:
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool on) override { enabled = on; }
    bool enabled = false;
};

// ---- pictures -------------------------------------------------------------------------------

TEST_F(SettingsViewTest, Gallery) {
    auto model = AppModel::preview();
    BillingModel billing(model->billingHost());
    // A network known by its name alone, so the list is also pictured with a row that has no
    // further details.
    TrustedNetwork byName{QStringLiteral("Airport"), {}, std::nullopt, std::nullopt};
    auto list = model->preferences().trustedNetworkList();
    list.append(byName);
    model->preferences().setTrustedNetworkList(list);
    for (SettingsTab tab :
         {SettingsTab::user, SettingsTab::general, SettingsTab::notifications, SettingsTab::network}) {
        // A new view with its own defaults for each picture, so the tab chosen in one doesn't
        // carry over to the next.
        SettingsView view(*model, billing, freshDefaults());
        view.select(tab);
        galleryShot(QStringLiteral("Settings-") + SettingsTabs::rawValue(tab), &view);
    }
    const QDateTime seen = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600);
    NotificationDeviceTable table;
    // Three rows that differ in platform and in their flags, so the picture shows this computer,
    // another phone, and a tablet in different states.
    table.setDevices(notificationDevicesShown({{QStringLiteral("1"),
                                                PushPlatform::macos,
                                                QStringLiteral("Studio laptop"),
                                                {},
                                                true,
                                                true,
                                                true,
                                                seen},
                                               {QStringLiteral("2"),
                                                PushPlatform::ios,
                                                QStringLiteral("Mira's phone"),
                                                {},
                                                true,
                                                false,
                                                false,
                                                seen},
                                               {QStringLiteral("3"),
                                                PushPlatform::android,
                                                QStringLiteral("Tablet"),
                                                {},
                                                false,
                                                true,
                                                false,
                                                seen}},
                                              QDateTime::currentDateTimeUtc()));
    galleryShot(QStringLiteral("Settings-notifications-devices"), &table, QSize(420, 86));
    // Takes both the phase and the user away, so the account page shows its prompt to sign in.
    auto signedOut = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::signedOut);
    signedOut->setUser(std::nullopt);
    AccountSettingsPage prompt(*signedOut, {});
    galleryShot(QStringLiteral("Settings-user-signedOut"), &prompt, QSize(560, 400));
}

// ---- the window ------------------------------------------------------------------------------

TEST_F(SettingsViewTest, RemembersTheTabAndKeepsItsTitle) {
    auto model = AppModel::preview();
    BillingModel billing(model->billingHost());
    // Both views below share these defaults, which are how the choice of tab gets from the first
    // to the second.
    platform::Defaults& defaults = freshDefaults();
    {
        // The inner scope destroys this view before the next is made, so the reopened one can't
        // take the tab from a live view.
        SettingsView view(*model, billing, defaults);
        EXPECT_EQ(view.tab(), SettingsTab::general);
        EXPECT_EQ(view.windowTitle(), SettingsView::title);
        click(find<QWidget>(&view, QStringLiteral("settingsTab-network")));
        EXPECT_EQ(view.tab(), SettingsTab::network);
        // The tab is stored at the click, not when the window closes.
        EXPECT_EQ(defaults.string(QStringLiteral("settingsTab")), QStringLiteral("network"));
        view.setWindowTitle(QStringLiteral("Something else"));
        // The title is already back when setWindowTitle returns; no turn of the event loop runs in
        // between.
        EXPECT_EQ(view.windowTitle(), SettingsView::title);
    }
    SettingsView reopened(*model, billing, defaults);
    EXPECT_EQ(reopened.tab(), SettingsTab::network);
    // This view was not put on screen, and its page exists as soon as it is constructed. On screen
    // a newly chosen page comes later, as the next test checks.
    EXPECT_NE(reopened.page(SettingsTab::network), nullptr);
}

TEST_F(SettingsViewTest, OnScreenATabsFirstPageArrivesInLaterTurnsAndIsKept) {
    auto model = AppModel::preview();
    BillingModel billing(model->billingHost());
    SettingsView view(*model, billing, freshDefaults());
    view.show();
    // The page that the view opens on is there without waiting.
    QWidget* general = view.page(SettingsTab::general);
    ASSERT_NE(general, nullptr);

    view.select(SettingsTab::protection);
    // The choice is made and kept at once; the page shown stays until the new one is ready.
    EXPECT_EQ(view.tab(), SettingsTab::protection);
    // select has returned, but no event has been processed since, so the page can't have been
    // built in a later turn yet.
    EXPECT_EQ(view.page(SettingsTab::protection), nullptr);
    EXPECT_TRUE(general->isVisible());
    // Chosen again on its way, it is still made once.
    view.select(SettingsTab::protection);
    // Waiting runs the event loop, which is what lets the page be built.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.page(SettingsTab::protection) != nullptr; }, kWaitMs));
    QWidget* protection = view.page(SettingsTab::protection);
    ASSERT_NE(protection, nullptr);
    EXPECT_TRUE(protection->isVisible());
    EXPECT_FALSE(general->isVisible());
    // The two selects above must lead to one page. A second would be left in the view as a hidden
    // child.
    EXPECT_EQ(view.findChildren<ProtectionSettingsPage*>().size(), 1);

    // A built page comes back at once; one still on its way for a tab left meanwhile is kept hidden.
    view.select(SettingsTab::network);
    // Leaves Network before its page has had a turn to arrive. General is already built, so it
    // shows without a wait.
    view.select(SettingsTab::general);
    EXPECT_TRUE(general->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.page(SettingsTab::network) != nullptr; }, kWaitMs));
    ASSERT_NE(view.page(SettingsTab::network), nullptr);
    // A late page must not push aside the tab chosen since.
    EXPECT_FALSE(view.page(SettingsTab::network)->isVisible());
    EXPECT_TRUE(general->isVisible());
    EXPECT_EQ(view.tab(), SettingsTab::general);
}

// Each tab sizes the window to its own page, as a desktop's settings window does: coming back from a
// tall page, a short one has its own height again.
TEST_F(SettingsViewTest, TheWindowTakesTheHeightOfEachTabsPage) {
    auto model = AppModel::preview();
    BillingModel billing(model->billingHost());
    platform::Defaults& defaults = freshDefaults();
    AppUpdateCheck check(QUrl(QStringLiteral("http://127.0.0.1:9/v1")));
    // The window builds its view through this function and passes itself as the parent, so the
    // view is looked up below by its object name.
    SettingsWindow window(*model, check, [&](QWidget* parent) {
        auto* view = new SettingsView(*model, billing, defaults, parent);
        return view;
    });
    window.show();
    auto* view = window.findChild<SettingsView*>(QStringLiteral("settingsView"));
    ASSERT_NE(view, nullptr);
    // Selects a tab and gives the window's height once its page is visible. It can be called for a
    // tab whose page isn't built yet.
    const auto heightOn = [&](SettingsTab tab) {
        view->select(tab);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return view->page(tab) && view->page(tab)->isVisible(); }, kWaitMs));
        // A page's new size reaches the window through posted layout requests. Without delivering
        // them here, the height read could still be that of the tab before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return window.height();
    };
    // Every page built once first: what a page loads on its first showing changes its height.
    for (SettingsTab tab : SettingsTabs::all())
        heightOn(tab);
    // Lets events left over from the first showings run before the heights are recorded.
    QCoreApplication::processEvents();
    QHash<SettingsTab, int> heights;
    for (SettingsTab tab : SettingsTabs::all())
        heights.insert(tab, heightOn(tab));
    // Back the other way, every tab after a different one: each has the height it had.
    QList<SettingsTab> back = SettingsTabs::all();
    // General was measured after User and is now reached from Notifications, so a height left over
    // from the tab before would show.
    std::reverse(back.begin(), back.end());
    for (SettingsTab tab : back)
        EXPECT_EQ(heightOn(tab), heights.value(tab)) << SettingsTabs::rawValue(tab).toStdString();
    const auto [shortest, tallest] = std::minmax_element(heights.cbegin(), heights.cend());
    // Guards the comparisons above: a window with one fixed height would pass them all. The pages
    // must differ by more than 100 pixels for the test to mean anything.
    EXPECT_LT(*shortest + 100, *tallest);
    EXPECT_EQ(window.width(), SettingsView::kWidth);
}

TEST_F(SettingsViewTest, AboutMenuItemOpensTheWindowOnAbout) {
    auto model = AppModel::preview();
    BillingModel billing(model->billingHost());
    platform::Defaults& defaults = freshDefaults();
    // This view is already open on another tab and isn't passed to the menu item. The defaults
    // they share are the link between them.
    SettingsView open(*model, billing, defaults);
    open.select(SettingsTab::network);
    WindowActions actions(*model);
    int opened = 0;
    actions.openSettingsAction = [&opened] { ++opened; };
    AboutMenuItem item(actions, defaults);
    item.trigger();
    EXPECT_EQ(opened, 1);
    // The open view follows the stored tab at once, without being built again.
    EXPECT_EQ(open.tab(), SettingsTab::about);
    EXPECT_EQ(defaults.string(QStringLiteral("settingsTab")), QStringLiteral("about"));
}

// ---- general ---------------------------------------------------------------------------------

TEST_F(SettingsViewTest, GeneralStoresEachChoiceAndAppliesIt) {
    auto model = AppModel::preview();
    auto item = std::make_unique<RecordingLoginItem>();
    // Taken before the move, because the pointer is empty afterwards. The item itself lives on in
    // the page, so this reference is good for as long as the page is.
    RecordingLoginItem& login = *item;
    GeneralSettingsPage page(*model, std::move(item));
    page.show();
    Preferences& prefs = model->preferences();

    // Reads the starting value and expects its opposite, so the check holds whichever way the
    // preference starts.
    const bool atLogin = prefs.openAtLogin();
    click(find<QCheckBox>(&page, QStringLiteral("openAtLogin")));
    EXPECT_EQ(login.enabled, !atLogin);
    EXPECT_EQ(prefs.openAtLogin(), !atLogin);
    EXPECT_FALSE(page.loginFailure()->isVisibleTo(&page));

    const bool showInDock = prefs.showInDock();
    click(find<QCheckBox>(&page, QStringLiteral("hideDockIcon")));
    EXPECT_EQ(prefs.showInDock(), !showInDock) << "the box is the inverse of the preference";

    const bool menuBar = prefs.showInMenuBar();
    click(find<QCheckBox>(&page, QStringLiteral("showInMenuBar")));
    EXPECT_EQ(prefs.showInMenuBar(), !menuBar);

    auto* theme = find<QComboBox>(&page, QStringLiteral("theme"));
    theme->setCurrentIndex(2);
    // Setting the index from code doesn't emit activated, which Qt keeps for a person's choice, so
    // the test emits it by hand.
    Q_EMIT theme->activated(2);
    EXPECT_EQ(prefs.appearance(), Appearance::dark);
    EXPECT_EQ(AppliedAppearance::shared().applied(), ColorScheme::dark);
    theme->setCurrentIndex(0);
    Q_EMIT theme->activated(0);
    // Item 0 clears the applied scheme instead of choosing light or dark.
    EXPECT_EQ(AppliedAppearance::shared().applied(), std::nullopt) << "System follows the desktop";

    // Changed elsewhere, shown here.
    prefs.setCrashReports(!prefs.crashReports());
    EXPECT_EQ(find<QCheckBox>(&page, QStringLiteral("crashReports"))->isChecked(), prefs.crashReports());
}

// A change made elsewhere only shows: none of the page's side effects runs for it.
TEST_F(SettingsViewTest, GeneralShowsChangesMadeElsewhereWithoutApplyingThem) {
    auto model = AppModel::preview();
    auto item = std::make_unique<RecordingLoginItem>();
    RecordingLoginItem& login = *item;
    GeneralSettingsPage page(*model, std::move(item));
    Preferences& prefs = model->preferences();
    // Noted before any change, so the last check compares with whatever was applied at the start.
    const std::optional<ColorScheme> applied = AppliedAppearance::shared().applied();
    // Building the page with a login item that is off has set this preference to false, so this is
    // a real change and is announced.
    prefs.setOpenAtLogin(true);
    EXPECT_TRUE(find<QCheckBox>(&page, QStringLiteral("openAtLogin"))->isChecked());
    EXPECT_FALSE(login.enabled) << "the autostart entry is the person's to write";
    prefs.setShowInDock(!prefs.showInDock());
    EXPECT_EQ(find<QCheckBox>(&page, QStringLiteral("hideDockIcon"))->isChecked(), !prefs.showInDock());
    prefs.setAppearance(Appearance::dark);
    // The menu moves to Dark by code here, and that move must not be taken for a choice on the
    // page.
    EXPECT_EQ(find<QComboBox>(&page, QStringLiteral("theme"))->currentIndex(), 2);
    EXPECT_EQ(AppliedAppearance::shared().applied(), applied) << "only a choice on the page applies it";
}

// Assistive technology and the keyboard change a control without a click: a box toggled by its
// action, a menu moved to another item, a tab turned on. The page acts on each, and a menu reads
// as its chosen item labelled by its name.
TEST_F(SettingsViewTest, ControlsActOnAChangeHoweverItCame) {
    auto model = AppModel::preview();
    auto item = std::make_unique<RecordingLoginItem>();
    RecordingLoginItem& login = *item;
    GeneralSettingsPage page(*model, std::move(item));
    // Works a control through its accessibility interface. No mouse event is sent, so a page that
    // listened for clicks alone would miss the change.
    const auto toggle = [](QWidget* control) {
        QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
    };

    toggle(find<QCheckBox>(&page, QStringLiteral("openAtLogin")));
    EXPECT_TRUE(login.enabled) << "no autostart entry for a box ticked by its action";
    EXPECT_TRUE(model->preferences().openAtLogin());
    // The second toggle turns the box off again, so both directions are seen to reach the login
    // item.
    toggle(find<QCheckBox>(&page, QStringLiteral("openAtLogin")));
    EXPECT_FALSE(login.enabled);

    auto* theme = find<QComboBox>(&page, QStringLiteral("theme"));
    // No activated signal follows this time: the change of index alone has to store and apply the
    // theme.
    theme->setCurrentIndex(2);
    EXPECT_EQ(model->preferences().appearance(), Appearance::dark);
    EXPECT_EQ(AppliedAppearance::shared().applied(), ColorScheme::dark);
    // Asks which objects label the menu. Without that relation a screen reader would read the
    // chosen item with no name.
    const auto labels = QAccessible::queryAccessibleInterface(theme)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("Theme"));

    BillingModel billing(model->billingHost());
    SettingsView view(*model, billing, freshDefaults());
    auto* network = find<QAbstractButton>(&view, QStringLiteral("settingsTab-network"));
    toggle(network);
    EXPECT_EQ(view.tab(), SettingsTab::network);
    // The chosen tab never turns off, whatever asks it to.
    toggle(network);
    EXPECT_EQ(view.tab(), SettingsTab::network);
    EXPECT_TRUE(network->isChecked());
    // Turning one tab on turns the other off, so a single tab reads as chosen.
    EXPECT_FALSE(find<QAbstractButton>(&view, QStringLiteral("settingsTab-general"))->isChecked());
}

// The preference starts ticked, but only an autostart entry starts the program at login.
TEST_F(SettingsViewTest, GeneralShowsWhetherTheAutostartEntryExists) {
    for (const bool entry : {false, true}) {
        auto model = AppModel::preview();
        // The preference starts as the opposite of the entry, so the page has to correct it. With
        // no entry it starts true and must end false once the page is built.
        model->preferences().setOpenAtLogin(!entry);
        auto item = std::make_unique<RecordingLoginItem>();
        item->enabled = entry;
        GeneralSettingsPage page(*model, std::move(item));
        EXPECT_EQ(find<QCheckBox>(&page, QStringLiteral("openAtLogin"))->isChecked(), entry) << entry;
        EXPECT_EQ(model->preferences().openAtLogin(), entry) << entry;
    }
}

TEST_F(SettingsViewTest, GeneralShowsALoginItemFailureAndTheRealState) {
    auto model = AppModel::preview();
    GeneralSettingsPage page(*model, std::make_unique<RefusingLoginItem>());
    page.show();
    auto* box = find<QCheckBox>(&page, QStringLiteral("openAtLogin"));
    // The box starts unticked, since the item reports false. The click asks for true, the item
    // throws, and the page puts back both the box and the preference.
    click(box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(model->preferences().openAtLogin());
    // The failure line must be visible within the page and have text; an empty line would tell the
    // person nothing.
    EXPECT_TRUE(page.loginFailure()->isVisibleTo(&page));
    EXPECT_FALSE(page.loginFailure()->fullText().isEmpty());
}

TEST_F(SettingsViewTest, GeneralOffersHideDataUsageOnlyOnTheFreePlan) {
    auto model = AppModel::preview();
    GeneralSettingsPage page(*model, std::make_unique<RecordingLoginItem>());
    // This page is not shown, so isVisible would be false for each of its controls. isVisibleTo
    // asks whether the box would appear if the page did.
    EXPECT_FALSE(find<QCheckBox>(&page, QStringLiteral("hideDataUsage"))->isVisibleTo(&page));
    model->simulateFreeTier(false, 0.5);
    // Lets the page take in the change of plan before the box is read.
    test::settle();
    EXPECT_TRUE(find<QCheckBox>(&page, QStringLiteral("hideDataUsage"))->isVisibleTo(&page));
}

// ---- notifications --------------------------------------------------------------------------

TEST_F(SettingsViewTest, NotificationsShowTheirLoadFailureButNotTheInboxes) {
    auto model = AppModel::preview();
    NotificationsModel& notifications = model->notifications();
    NotificationSettingsPage page(*model);

    // The inbox fails first: not this page's error.
    test::await(notifications.start(QStringLiteral("mac-1")));
    test::await(notifications.reload());
    // Without an error in the model, the hidden line checked next would prove nothing.
    ASSERT_TRUE(notifications.error().has_value());
    EXPECT_FALSE(page.errorLine()->isVisibleTo(&page));

    // Showing the page loads its settings; the preview service never answers.
    QSignalSpy errors(&notifications, &NotificationsModel::errorChanged);
    page.show();
    // wait sees only signals emitted after it starts, so the count is checked first. Waiting alone
    // could time out on a signal that has already come.
    ASSERT_TRUE(errors.count() > 0 || errors.wait(kWaitMs));
    test::settle();
    EXPECT_EQ(page.errorLine()->fullText(), QStringLiteral("Couldn't load your notification settings."));
    EXPECT_TRUE(page.errorLine()->isVisibleTo(&page));
    // No settings have been loaded, so there is no topic choice to show beside the failure.
    EXPECT_FALSE(find<QWidget>(&page, QStringLiteral("topicSecurity"))->isVisibleTo(&page));
    EXPECT_NE(page.findChild<Text*>(), nullptr);
}

// ---- network ---------------------------------------------------------------------------------

using test::modelOnWiFi;

TEST_F(SettingsViewTest, NetworkAddsSelectsAndRemovesTheCurrentWiFi) {
    // The last argument says whether the network has a password; one without is refused, as the
    // next test checks.
    auto model = modelOnWiFi(WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:ff"), true));
    NetworkSettingsPage page(*model);
    page.show();
    auto* remove = find<QWidget>(&page, QStringLiteral("removeSelected"));
    // With nothing selected there is nothing to remove.
    EXPECT_FALSE(remove->isEnabled());

    // Trusting the current network finishes in a later turn, and this signal marks its end for
    // success and refusal alike. The spy is made before the click so that a quick finish isn't
    // lost.
    QSignalSpy finished(&page.screen(), &NetworkSettingsScreen::trustAttemptFinished);
    click(find<QWidget>(&page, QStringLiteral("addCurrentNetwork")));
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs));
    ASSERT_EQ(model->preferences().trustedNetworkList().size(), 1);
    EXPECT_EQ(page.screen().wifiProblem(), std::nullopt);
    // The preference is stored by now; this gives the list time to make the row that is clicked
    // next.
    test::settle();

    click(find<QWidget>(&page, QStringLiteral("trusted-Home")));
    EXPECT_EQ(page.trustedList()->selection(), QStringLiteral("Home"));
    EXPECT_TRUE(find<QWidget>(&page, QStringLiteral("removeSelected"))->isEnabled());
    click(find<QWidget>(&page, QStringLiteral("removeSelected")));
    EXPECT_TRUE(model->preferences().trustedNetworkList().isEmpty());
    // The selection must go with the network, or the remove button would stay enabled for a name
    // that is no longer in the list.
    EXPECT_EQ(page.trustedList()->selection(), std::nullopt);
    EXPECT_FALSE(find<QWidget>(&page, QStringLiteral("removeSelected"))->isEnabled());
}

TEST_F(SettingsViewTest, NetworkExplainsWhyTheCurrentWiFiCannotBeTrusted) {
    const struct {
        std::optional<WiFiNetwork> network;
        QString line;
    } cases[] = {
        {std::nullopt, QStringLiteral("This computer isn't on Wi-Fi.")},
        {WiFiNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:bb:cc:dd:ee:01"), false),
         QStringLiteral(
             "This network has no password, so it can't be trusted. Anyone can make a hotspot with the "
             "same name.")},
    };
    // Each case has its own model and page, so a message can't be left over from the case before.
    for (const auto& c : cases) {
        auto model = modelOnWiFi(c.network);
        NetworkSettingsPage page(*model);
        QSignalSpy finished(&page.screen(), &NetworkSettingsScreen::trustAttemptFinished);
        // Goes straight to the screen object behind the page; the page still has to show the
        // problem that the screen finds.
        page.screen().trustCurrentNetwork();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs));
        // A refusal must leave the stored list untouched as well as explain itself.
        EXPECT_TRUE(model->preferences().trustedNetworkList().isEmpty());
        auto* line = find<Text>(&page, QStringLiteral("wifiProblem"));
        EXPECT_EQ(line->fullText(), c.line);
        EXPECT_TRUE(line->isVisibleTo(&page));
    }
}

TEST_F(SettingsViewTest, NetworkLocalAccessFollowsTheKillSwitch) {
    auto model = modelOnWiFi(std::nullopt);
    Preferences& prefs = model->preferences();
    // Set before the page is built, so the first check is of the state the page opens with.
    prefs.setKillSwitch(false);
    NetworkSettingsPage page(*model);
    page.show();
    auto* local = find<QCheckBox>(&page, QStringLiteral("allowLocalNetwork"));
    EXPECT_FALSE(local->isEnabled());
    click(find<QCheckBox>(&page, QStringLiteral("killSwitch")));
    EXPECT_TRUE(prefs.killSwitch());
    // The preference changes with the click; the box that depends on it is read after the page has
    // had time to follow.
    test::settle();
    EXPECT_TRUE(local->isEnabled());

    auto* dns = find<QComboBox>(&page, QStringLiteral("dns"));
    // Item 1 is the choice that turns Corvane's own DNS off.
    dns->setCurrentIndex(1);
    Q_EMIT dns->activated(1);
    EXPECT_FALSE(prefs.useCorvaneDNS());
}

// ---- account ---------------------------------------------------------------------------------

TEST_F(SettingsViewTest, AccountRowsLeadIntoTheMainWindowAndSignOutConfirms) {
    auto model = AppModel::preview();
    int opened = 0;
    // Stands in for opening the main window and counts the requests.
    AccountSettingsPage page(*model, [&opened](std::optional<MacSheet>) { ++opened; });
    page.show();

    click(find<QWidget>(&page, QStringLiteral("devicesAction")));
    EXPECT_EQ(opened, 1);
    // The callback only opens the window. Where to go is left pending in the notifications model.
    EXPECT_EQ(model->notifications().pendingDestination(), NotificationDestination::screen(Screen::devices));

    click(find<QWidget>(&page, QStringLiteral("signOut")));
    ConfirmSheet* confirm = page.signOutConfirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->confirmation().message.contains(QStringLiteral("device slots")));
    QSignalSpy user(model.get(), &AppModel::userChanged);
    click(find<QAbstractButton>(confirm, QStringLiteral("confirmSignOut")));
    // userChanged can come while a user is still set, so each signal is followed by another look.
    // The loop ends when the user is gone or a wait times out.
    while (model->user())
        ASSERT_TRUE(user.wait(kWaitMs)) << "still signed in";
    // Gives the page a turn to replace the account with the prompt before it is searched.
    QCoreApplication::processEvents();
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("signIn")), nullptr)
        << "the prompt replaces the account";
    // The sign-out's last removal is still on the keychain worker: a read queued behind it lets
    // the sign-out end before the model goes.
    QCoro::waitFor(readSecret(model->secrets(), Secret::deviceConfigToken));
}

TEST_F(SettingsViewTest, AccountSetsUpTwoFactorInASheetOverThePage) {
    auto model = AppModel::preview();
    // With no second factor the row reads Off and its action leads to setup.
    model->clearMfa();
    AccountSettingsPage page(*model, {});
    page.resize(560, 400);
    page.show();
    EXPECT_EQ(find<Text>(&page, QStringLiteral("twoFactorValue"))->fullText(), QStringLiteral("Off"));
    click(find<QWidget>(&page, QStringLiteral("twoFactorAction")));
    ASSERT_TRUE(page.setupSheet()->isOpen());
    EXPECT_NE(qobject_cast<TwoFactorSetupView*>(page.setupSheet()->content()), nullptr);
}

// ---- widgets made once --------------------------------------------------------------------

// A tab is made once and then only updated: a minute of status polls, a location switch, a
// sign-out and back, a plan change and the kill switch make no widget in any of them; a trusted
// network that arrives makes its row on the network tab (the row, its icon and its two texts).
TEST_F(SettingsViewTest, TabsMakeNoWidgetAfterTheirFirstBuildButRowsForArrivals) {
    // Each entry gives a tab's name for the failure trace, a function that builds its page, and
    // the number of widgets its arrivals may make.
    const struct {
        const char* name;
        // Returns a new page without a parent; the loop below takes ownership of it.
        std::function<QWidget*(AppModel&)> make;
        // Widgets made for what arrived.
        int arrivals;
    } tabs[] = {
        {"general",
         [](AppModel& model) {
             return new GeneralSettingsPage(model, std::make_unique<RecordingLoginItem>());
         },
         0},
        {"network", [](AppModel& model) { return new NetworkSettingsPage(model); }, 4},
        {"account", [](AppModel& model) { return new AccountSettingsPage(model, {}); }, 0},
        {"notifications", [](AppModel& model) { return new NotificationSettingsPage(model); }, 0},
        {"protection", [](AppModel& model) { return new ProtectionSettingsPage(model); }, 0},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.name);
        auto model = AppModel::preview();
        Preferences& prefs = model->preferences();
        // One network is trusted before the page is built, so the Home row belongs to the first
        // build and isn't counted as an arrival.
        prefs.setTrustedNetworkList({TrustedNetwork{QStringLiteral("Home"), {}, std::nullopt, std::nullopt}});
        std::unique_ptr<QWidget> page(tab.make(*model));
        page->resize(560, 600);
        page->show();
        test::settle();
        // Counting starts here, after the page has been shown and has settled, so the widgets of
        // the first build are left out.
        WidgetCensus census;
        test::aMinuteOfStatus(*model);
        // The target is kept so that the location can be cleared and then put back, which makes
        // two changes for the page to follow.
        const std::optional<ConnectTarget> target = model->target();
        model->setTarget(std::nullopt);
        test::settle();
        model->setTarget(target);
        test::settle();
        test::aSignOutAndIn(*model);
        model->simulateFreeTier(false, 0.5);
        test::settle();
        prefs.setKillSwitch(!prefs.killSwitch());
        test::settle();
        QList<TrustedNetwork> networks = prefs.trustedNetworkList();
        // Added beside Home, not in its place. On the network tab this makes one row, one icon and
        // two texts, the 4 in the table; the other tabs must make nothing.
        networks.append(TrustedNetwork{QStringLiteral("Office"), {}, std::nullopt, std::nullopt});
        prefs.setTrustedNetworkList(networks);
        test::settle();
        // The list of widgets made is printed on failure, which shows what was rebuilt.
        EXPECT_EQ(census.made(), tab.arrivals) << census.list().toStdString();
        // The page goes first, while its model is still alive.
        page.reset();
        // The changes above can leave tunnel commands running, so they have to finish before the
        // model is destroyed at the end of this round.
        EXPECT_TRUE(test::tunnelCommandsSettled(*model));
    }
}

} // namespace
} // namespace corvane
