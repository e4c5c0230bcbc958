// What the desktop's events do: links of the application's scheme, reopening, the start at login
// and the rule that decides whether the application keeps a taskbar entry.

#include "Views/Common/MainWindowPresence.h"
#include "Views/Common/WindowActions.h"
#include "Views/Shell/AppDelegate.h"
#include "Views/Shell/DeepLink.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"

#include "Shell/AppUpdateCheck.h"

#include "Bundle/Bundle.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTest>
#include <QWidget>

namespace corvane {
namespace {

// Checks how link texts become actions, how three flags decide the activation policy, and how a
// delegate over a preview model answers desktop events. The first two tests call static functions
// with tables of cases. The others share a fixture whose window opener only records ids, so the
// effect of an event is read from the model's screen, its pending protection link and that list.
// MainWindowPresence is asked through its class and not through a fixture object, so tests that
// read its policy first bring it to a known state.
TEST(DeepLink, OnlyTheApplicationsSchemeLeadsSomewhere) {
    // The web address of the account goes in as the second argument, yet a web link below it,
    // /account/devices, is still expected to be ignored.
    const QUrl dashboard(QStringLiteral("https://corvanevpn.com/account"));
    using A = DeepLink::Action;
    // A wrong scheme is ignored, while the right scheme with a host that matches no known one
    // falls back to the connect page. So PAUSE?minutes=5 opens that page and requests no pause,
    // unlike pause?minutes=5, which carries the 5 along.
    const QList<std::pair<const char*, A>> cases = {
        {"corvanevpn://pause?minutes=5", DeepLink::Protection{ProtectionLink::pause(5)}},
        {"corvanevpn://devices", DeepLink::Page{Screen::devices}},
        {"corvanevpn://notifications", DeepLink::Page{Screen::notifications}},
        {"corvanevpn://locations", DeepLink::Page{Screen::locations}},
        // Invitations are no business of a link from outside.
        {"corvanevpn://referrals", DeepLink::Ignored{}},
        {"https://corvanevpn.com/account/devices", DeepLink::Ignored{}},
        {"CORVANEVPN-x://devices", DeepLink::Ignored{}},
        // Scheme and host in exact case: a parsed URL would have lower-cased both.
        {"CORVANEVPN://pause", DeepLink::Ignored{}},
        {"corvanevpn://PAUSE?minutes=5", DeepLink::Page{Screen::connect}},
        {"corvanevpn://Devices", DeepLink::Page{Screen::connect}},
        {"mailto:help@corvanevpn.com", DeepLink::Ignored{}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_TRUE(DeepLink::action(QString::fromLatin1(text), dashboard) == expected) << text;
}

// Accessory needs all three conditions at once: no window showing, no dock entry wanted and the
// status item present. Three of the regular rows each break just one of them, and the last row
// breaks all three.
TEST(ActivationPolicy, AccessoryOnlyWithoutWindowDockEntryButWithTheStatusItem) {
    struct Case {
        bool showing, dock, menuBar;
        ActivationPolicy expected;
    };
    const Case cases[] = {
        {false, false, true, ActivationPolicy::accessory}, {false, false, false, ActivationPolicy::regular},
        {false, true, true, ActivationPolicy::regular},    {true, false, true, ActivationPolicy::regular},
        {true, true, false, ActivationPolicy::regular},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowPresence::activationPolicy(c.showing, c.dock, c.menuBar), c.expected)
            << c.showing << c.dock << c.menuBar;
}

// A delegate over a preview model, with window actions that record what they were asked to open.
class Delegate : public ::testing::Test {
protected:
    // Declared before the window actions, which take a reference to it, so it is built before them
    // and destroyed after them.
    std::unique_ptr<AppModel> model = AppModel::preview();
    WindowActions windows{*model};
    QStringList opened;
    bool outside = false;
    // The predicate reads the flag when it is called, so a test can change the answer after the
    // delegate has been built.
    AppDelegate delegate{[this] { return outside; }};

    void SetUp() override {
        // Records the id in place of opening a window, and is set before the delegate receives the
        // actions.
        windows.openWindow = [this](const QString& id) { opened.append(id); };
        delegate.configure(model.get(), &windows, nullptr);
        // Starts away from the connect screen, so that a test expecting that screen proves the
        // link moved the model there.
        model->setScreen(Screen::devices);
    }
};

TEST_F(Delegate, APauseLinkGoesToTheConnectScreenAndWaitsThereToBeConfirmed) {
    delegate.openURLs({QStringLiteral("corvanevpn://pause?minutes=10")});
    EXPECT_EQ(model->screen(), Screen::connect);
    EXPECT_EQ(opened, QStringList{QStringLiteral("main")});
    // The pause is held as a pending link with its 10 minutes.
    EXPECT_EQ(model->protection().pendingLink(), ProtectionLink::pause(10));
}

TEST_F(Delegate, AScreenLinkOpensThatScreenAndAWebAddressIsIgnored) {
    // Both addresses arrive in one call, and the ignored one must not stop the one after it. Had
    // the web address opened something too, the list below would hold two entries.
    delegate.openURLs(
        {QStringLiteral("https://corvanevpn.com/account"), QStringLiteral("corvanevpn://notifications")});
    EXPECT_EQ(model->screen(), Screen::notifications);
    EXPECT_EQ(opened, QStringList{QStringLiteral("main")});
    EXPECT_FALSE(model->protection().pendingLink().has_value());
}

// The answer is true with or without a visible window; only the recorded ids tell the two cases
// apart.
TEST_F(Delegate, ReopeningOpensTheMainWindowOnlyWhenNoneIsVisible) {
    EXPECT_TRUE(delegate.shouldHandleReopen(true));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(delegate.shouldHandleReopen(false));
    EXPECT_EQ(opened, QStringList{QStringLiteral("main")});
}

TEST_F(Delegate, WithoutConfigurationEveryEventIsDropped) {
    // This delegate never gets configure(), so it has no model, window actions or update check to
    // work with, and each call has to cope with that.
    AppDelegate bare([] { return false; });
    bare.openURLs({QStringLiteral("corvanevpn://pause")});
    EXPECT_TRUE(bare.shouldHandleReopen(false));
    bare.didBecomeActive();
    bare.didRegisterForRemoteNotifications("token");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(model->protection().pendingLink().has_value());
}

TEST_F(Delegate, BecomingActiveChecksTheVersionOnlyForAnInstalledCopy) {
    test::LocalHTTPServer server;
    const QString path = QStringLiteral("/v1/apps/linux/versions");
    // The reply is an error because only the arrival of the request matters here, not what the
    // check makes of the answer.
    server.on("GET", path, test::ScriptedResponse{500, {}, {}, {}});
    const platform::Bundle bundle(QJsonObject{{QStringLiteral("CFBundleVersion"), QStringLiteral("100")}},
                                  {});
    // The check gets the address of the bundle, which is declared earlier and therefore outlives
    // it.
    AppUpdateCheck check(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), nullptr, &bundle);
    // Replaces the null update check that SetUp passed.
    delegate.configure(model.get(), &windows, &check);

    outside = true;
    delegate.didBecomeActive();
    // A started check is under way at once: none started.
    EXPECT_FALSE(check.checking());
    // Gives a request that was queued by mistake the chance to go out before the server's list is
    // expected to be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests("GET", path).isEmpty());

    outside = false;
    delegate.didBecomeActive();
    EXPECT_TRUE(check.checking());
    // The request travels through the event loop, which this wait keeps running for up to ten
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests("GET", path).isEmpty(); }, 10000));
}

TEST_F(Delegate, FinishingTheLaunchTidiesUpAfterAMoveWithTheProcessArguments) {
    QList<QStringList> cleanUps;
    AppDelegate tidying([] { return false; },
                        [&](const QStringList& arguments) { cleanUps.append(arguments); });
    const QStringList arguments{QStringLiteral("CorvaneVPN"), QStringLiteral("--moved-from"),
                                QStringLiteral("/home/a/Downloads/CorvaneVPN")};
    // The early launch event must leave the clean-up alone; it belongs to the later one, which
    // passes on the whole argument list, program name included, exactly once.
    tidying.willFinishLaunching(arguments);
    EXPECT_TRUE(cleanUps.isEmpty());
    tidying.didFinishLaunching(arguments);
    EXPECT_EQ(cleanUps, QList<QStringList>{arguments});
}

TEST_F(Delegate, OnlyACopyOutsideApplicationsQuitsWithItsLastWindow) {
    EXPECT_FALSE(delegate.shouldTerminateAfterLastWindowClosed());
    // The same delegate changes its answer, so the place of the copy is asked for at the time of
    // the event.
    outside = true;
    EXPECT_TRUE(delegate.shouldTerminateAfterLastWindowClosed());
}

TEST_F(Delegate, AStartAtLoginHidesTheFirstMainWindowOnlyWhenTheStatusItemIsThere) {
    const QString program = QStringLiteral("CorvaneVPN");
    EXPECT_TRUE(AppDelegate::isLoginLaunch({program, QString::fromLatin1(AppDelegate::loginItemArgument)}));
    // Here the argument stands where the program's name belongs, so it does not count.
    EXPECT_FALSE(AppDelegate::isLoginLaunch({QString::fromLatin1(AppDelegate::loginItemArgument)}));
    EXPECT_FALSE(AppDelegate::isLoginLaunch({program, QStringLiteral("corvanevpn://devices")}));

    int dismissed = 0;
    const auto dismiss = [&dismissed] { ++dismissed; };
    model->preferences().setShowInMenuBar(true);
    model->preferences().setShowInDock(false);
    // The delegate remembers the login start from these arguments until takeLaunchedAtLogin() asks
    // for it. A second take in the same launch must no longer lead to a dismissal.
    delegate.willFinishLaunching({program, QString::fromLatin1(AppDelegate::loginItemArgument)});
    MainWindowPresence::appeared(delegate.takeLaunchedAtLogin(), model->preferences(), dismiss);
    EXPECT_EQ(dismissed, 1);
    // A dismissed window does not count as showing.
    EXPECT_FALSE(MainWindowPresence::isShowing());

    // The second appearance of the same launch stays, and a shown window keeps the taskbar entry.
    MainWindowPresence::appeared(delegate.takeLaunchedAtLogin(), model->preferences(), dismiss);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(MainWindowPresence::isShowing());
    EXPECT_EQ(MainWindowPresence::appliedPolicy(), ActivationPolicy::regular);
    // With no window showing, no dock entry and the status item on, this is the one accessory row
    // of the policy table.
    MainWindowPresence::disappeared(model->preferences());
    EXPECT_EQ(MainWindowPresence::appliedPolicy(), ActivationPolicy::accessory);

    // With the dock entry and the status item both off, dismissing the window would leave nothing
    // on screen to reach the application by. The count therefore stays at 1 after another login
    // start.
    model->preferences().setShowInMenuBar(false);
    delegate.willFinishLaunching({program, QString::fromLatin1(AppDelegate::loginItemArgument)});
    MainWindowPresence::appeared(delegate.takeLaunchedAtLogin(), model->preferences(), dismiss);
    EXPECT_EQ(dismissed, 1);
    MainWindowPresence::disappeared(model->preferences());
    EXPECT_EQ(MainWindowPresence::appliedPolicy(), ActivationPolicy::regular);
}

// As an accessory the application's shown windows keep out of the taskbar; they get their entries
// back, still shown, once it is regular again. A dialog over a window is left alone.
TEST_F(Delegate, TheAppliedPolicyDecidesWhichShownWindowsHaveATaskbarEntry) {
    Preferences& prefs = model->preferences();
    prefs.setShowInMenuBar(true);
    prefs.setShowInDock(true);
    // Brings the shared policy to regular whatever an earlier test left, since the dock entry is
    // wanted here.
    MainWindowPresence::disappeared(prefs);
    QWidget settings;
    settings.show();
    QWidget dialogOwner;
    QWidget dialog(&dialogOwner, Qt::Dialog);
    dialog.show();

    prefs.setShowInDock(false);
    MainWindowPresence::updateActivationPolicy(prefs);
    // An assertion that stops the test, since the window types below only mean something under the
    // accessory policy.
    ASSERT_EQ(MainWindowPresence::appliedPolicy(), ActivationPolicy::accessory);
    EXPECT_EQ(settings.windowType(), Qt::Tool);
    // Changing the window flags of a shown Qt widget hides it, so its visibility is checked apart
    // from its type.
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);

    // A window that shows while the application is an accessory follows as it shows.
    QWidget later;
    later.show();
    // The change may come only after show() has returned, so type and visibility are awaited
    // together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.windowType() == Qt::Tool && later.isVisible(); }, 10000));

    prefs.setShowInDock(true);
    MainWindowPresence::updateActivationPolicy(prefs);
    EXPECT_EQ(settings.windowType(), Qt::Window);
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(later.windowType(), Qt::Window);
}

} // namespace
} // namespace corvane
