// The application as composed at start: what a copy outside ~/Applications leaves alone, the main
// window's limits and open actions, and the application menu.

#include "Views/Common/MainWindowPresence.h"
#include "Views/Common/WindowActions.h"
#include "Views/Shell/AppCommands.h"
#include "Views/Shell/ApplicationIcon.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SettingsWindow.h"

#include "Kit/Text/TextWarmUp.h"

#include "Model/AppModel.h"
#include "Preferences/Appearance.h"
#include "Shell/AppUpdateCheck.h"
#include "Shell/AppUpdating.h"

#include "Bundle/Bundle.h"
#include "Color/ColorScheme.h"
#include "Defaults/Defaults.h"
#include "Network/FakePathMonitor.h"
#include "SharedStatusStore.h"
#include "ViewTestSupport.h"
#include "WaitUntil.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

namespace corvane {
namespace {

class Application : public test::ViewTest {
protected:
    static CorvaneVPNApp::Options options(bool outside) {
        return {[] { return AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::launching); },
                outside, false};
    }

    // An installed start whose path monitor is a fake and whose work behind the first frame runs.
    static CorvaneVPNApp::Options startingBehindTheFrame(AppModel::Phase phase) {
        return {[phase] {
                    AppPlatform seams;
                    seams.makePathMonitor = [] { return std::make_unique<platform::FakePathMonitor>(); };
                    return AppModel::preview(ConnectionState::disconnected(), phase, QStringLiteral("device"),
                                             std::move(seams));
                },
                false, true};
    }

    // The version check behind the frame asks a closed port on this machine; what the start wrote
    // to the shared status goes again.
    class ClosedPortService {
    public:
        ClosedPortService() {
            QJsonObject info = m_tests.infoDictionary();
            info.insert(QStringLiteral("CorvaneVPNAPIBaseURL"), QStringLiteral("http://127.0.0.1:9/v1"));
            platform::Bundle::setMain(platform::Bundle(info, m_tests.resourcePath(), m_tests.bundlePath()));
        }
        ~ClosedPortService() {
            if (platform::Defaults* group = SharedStatusStore::defaults())
                group->removeObject(SharedStatusStore::key);
            platform::Bundle::setMain(m_tests);
            QGuiApplication::setQuitOnLastWindowClosed(true);
        }
        ClosedPortService(const ClosedPortService&) = delete;
        ClosedPortService& operator=(const ClosedPortService&) = delete;

    private:
        const platform::Bundle m_tests = platform::Bundle::main();
    };
};

TEST_F(Application, ACopyOutsideApplicationsOnlyOffersToMoveItself) {
    CorvaneVPNApp app(
        {[] { return AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::launching); }, true,
         true});
    QCoreApplication::processEvents();
    EXPECT_EQ(app.model().updater(), nullptr);
    EXPECT_EQ(app.model().phase(), AppModel::Phase::launching);
    EXPECT_FALSE(app.updateCheck().checking());
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    platform::Defaults* group = SharedStatusStore::defaults();
    ASSERT_NE(group, nullptr) << "the test programs' Info.json names an app group";
    EXPECT_FALSE(group->object(SharedStatusStore::key).has_value());
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(Application, AnInstalledCopyGetsTheUpdaterAndStaysWithoutWindows) {
    CorvaneVPNApp app(options(false));
    EXPECT_NE(app.model().updater(), nullptr);
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(Application, TheMainWindowKeepsItsLimitsAndHandsOverItsOpenActionsWhenShown) {
    CorvaneVPNApp app(options(false));
    MainWindow& window = app.mainWindow();
    EXPECT_EQ(window.size(), QSize(880, 600));
    EXPECT_EQ(window.minimumSize(), QSize(840, 560));
    EXPECT_EQ(window.maximumSize(), QSize(1180, 860));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("CorvaneVPN"));

    EXPECT_FALSE(app.windows().openWindow);
    app.showMainWindow();
    ASSERT_TRUE(app.windows().openWindow);
    window.hide();
    app.windows().openMainWindow();
    EXPECT_TRUE(window.isVisible());

    window.setWindowState(Qt::WindowFullScreen);
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);

    ASSERT_TRUE(app.windows().openSettingsAction);
    app.windows().openSettings();
    EXPECT_TRUE(app.settingsWindow().isVisible());
    EXPECT_FALSE(app.settingsWindow().showsUpdateRequired());
}

// The main window going while on screen (the application ending) is its last disappearance: the
// taskbar policy that follows must not bring the dying window back and count it as showing again.
TEST_F(Application, AMainWindowDestroyedOnScreenNoLongerCountsAsShowing) {
    {
        CorvaneVPNApp app(options(false));
        app.model().preferences().setShowInMenuBar(true);
        app.model().preferences().setShowInDock(false);
        app.showMainWindow();
        ASSERT_TRUE(MainWindowPresence::isShowing());
    }
    EXPECT_FALSE(MainWindowPresence::isShowing());
    EXPECT_EQ(MainWindowPresence::appliedPolicy(), ActivationPolicy::accessory);
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

// The path monitor's first reading and its subscriptions wait on the system: the window's first
// frame comes before them, and the launch doesn't wait for that frame.
TEST_F(Application, ThePathMonitorStartsBehindTheFirstFrame) {
    const ClosedPortService service;
    {
        CorvaneVPNApp app(startingBehindTheFrame(AppModel::Phase::launching));
        EXPECT_EQ(app.model().pathMonitor(), nullptr) << "started before the window came up";
        app.showMainWindow();
        EXPECT_EQ(app.model().pathMonitor(), nullptr) << "started before the first frame";
        QTimer tick;
        tick.start(1);
        EXPECT_TRUE(
            test::waitUntil(&tick, &QTimer::timeout, [&] { return app.model().pathMonitor() != nullptr; }));
        app.mainWindow().hide();
    }
}

// The kit's fonts are made ready while the program idles, but only once the session is signed in
// and its window has drawn: a signed-out start holds no more than its own page drew.
TEST_F(Application, TextIsMadeReadyOnlyOnceSignedInAndAfterTheFirstFrame) {
    const ClosedPortService service;
    {
        CorvaneVPNApp app(startingBehindTheFrame(AppModel::Phase::signedOut));
        app.model().setPhase(AppModel::Phase::signedOut);
        app.showMainWindow();
        EXPECT_EQ(app.textWarmUp(), nullptr) << "before the first frame";
        QTimer tick;
        tick.start(1);
        // The path monitor starts with the rest of what waits for the first frame.
        ASSERT_TRUE(
            test::waitUntil(&tick, &QTimer::timeout, [&] { return app.model().pathMonitor() != nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(app.textWarmUp(), nullptr) << "signed out";

        app.model().setPhase(AppModel::Phase::ready);
        ASSERT_NE(app.textWarmUp(), nullptr) << "signed in";
        EXPECT_TRUE(test::waitUntil(&tick, &QTimer::timeout, [&] { return app.textWarmUp()->isDone(); }));
        app.mainWindow().hide();
    }
}

// A sheet asked for from the Settings window (About's "Status", "Help and Support") opens over the
// main window, and that window comes forward: the Settings window doesn't take the focus back.
TEST_F(Application, ASheetAskedForFromTheSettingsWindowBringsTheMainWindowForward) {
    CorvaneVPNApp app(options(false));
    MainWindow& window = app.mainWindow();
    app.showMainWindow();
    app.windows().openSettings();
    SettingsWindow& settings = app.settingsWindow();
    settings.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &settings);

    app.windows().openMainWindow(MacSheet::help());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    ASSERT_TRUE(app.windows().mainSheets);
    EXPECT_EQ(app.windows().mainSheets->current(), std::optional<MacSheet>(MacSheet::help()));
}

// Asked for from the tray or the About item, each window comes back from any state; both read as
// frames to assistive technology and show the program's icon.
TEST_F(Application, BothWindowsComeBackWhenAskedForAndReadAsFramesWithTheProgramsIcon) {
    CorvaneVPNApp app(options(false));
    app.showMainWindow();
    const struct {
        QWidget* window;
        std::function<void()> ask;
    } windows[] = {
        {&app.mainWindow(), [&app] { app.windows().openMainWindow(); }},
        {&app.settingsWindow(), [&app] { app.windows().openSettings(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window->objectName().toStdString());
        w.ask();
        w.window->showMinimized();
        ASSERT_TRUE(w.window->isMinimized());
        w.ask();
        EXPECT_TRUE(w.window->isVisible());
        EXPECT_FALSE(w.window->isMinimized());
        w.window->hide();
        w.ask();
        EXPECT_TRUE(w.window->isVisible());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w.window)->role(), QAccessible::Window);
        EXPECT_FALSE(w.window->windowIcon().availableSizes().isEmpty());
    }
}

// The desktop's theme gives the icon when it has one of the name the entries use; the bundle's
// own drawings otherwise, one per size: each size asked for is drawn from the smallest drawing at
// least as large (scaled down to it), or from the largest there is.
TEST(ApplicationIcon, TheBundlesOwnFilesStandInForAThemeWithoutIt) {
    QTemporaryDir resources;
    const auto draw = [&](int edge, QColor colour) {
        const QString folder = resources.filePath(QStringLiteral("icons/hicolor/%1x%1/apps").arg(edge));
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage square(edge, edge, QImage::Format_ARGB32);
        square.fill(colour);
        ASSERT_TRUE(square.save(folder + QStringLiteral("/com.hollin.corvanevpn.png")));
    };
    draw(16, Qt::red);
    draw(48, Qt::blue);
    // Not a size folder: left out.
    ASSERT_TRUE(QDir().mkpath(resources.filePath(QStringLiteral("icons/hicolor/scalable/apps"))));
    ASSERT_TRUE(QFile::copy(
        resources.filePath(QStringLiteral("icons/hicolor/16x16/apps/com.hollin.corvanevpn.png")),
        resources.filePath(QStringLiteral("icons/hicolor/scalable/apps/com.hollin.corvanevpn.png"))));

    const QIcon icon = applicationIcon(resources.path());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
    const struct {
        int asked;
        int drawn;
        QColor colour;
    } cases[] = {
        {16, 16, Qt::red}, {12, 12, Qt::red}, {32, 32, Qt::blue}, {48, 48, Qt::blue}, {96, 48, Qt::blue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const QImage drawn = icon.pixmap(c.asked).toImage();
        EXPECT_EQ(drawn.size(), QSize(c.drawn, c.drawn));
        EXPECT_EQ(drawn.pixelColor(c.drawn / 2, c.drawn / 2), c.colour);
    }
}

struct FakeUpdater : AppUpdating {
    bool can = true;
    int checks = 0;
    bool canCheckForUpdates() const override { return can; }
    std::optional<QString> readyVersion() const override { return std::nullopt; }
    void checkForUpdates() override { ++checks; }
};

TEST_F(Application, CheckForUpdatesShowsOnlyWhileAnUpdaterCanCheck) {
    CorvaneVPNApp app(options(true));
    QMenu* menu = app.mainWindow().menuBar()->findChild<QMenu*>(QStringLiteral("applicationMenu"));
    ASSERT_NE(menu, nullptr);
    QAction* check = menu->findChild<QAction*>(QStringLiteral("checkForUpdates"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isVisible());

    auto updater = std::make_shared<FakeUpdater>();
    app.model().setUpdater(updater);
    EXPECT_TRUE(check->isVisible());
    check->trigger();
    EXPECT_EQ(updater->checks, 1);

    updater->can = false;
    app.model().setUpdater(updater);
    EXPECT_FALSE(check->isVisible());

    QAction* about = menu->findChild<QAction*>(QStringLiteral("about"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    EXPECT_EQ(platform::Defaults::standard().string(QStringLiteral("settingsTab")), QStringLiteral("about"));
    EXPECT_TRUE(app.settingsWindow().isVisible());
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

TEST(ApplicationAppearance, SystemFollowsTheDesktopInsteadOfPickingLight) {
    EXPECT_EQ(CorvaneVPNApp::scheme(Appearance::system), std::nullopt);
    EXPECT_EQ(CorvaneVPNApp::scheme(Appearance::light), ColorScheme::light);
    EXPECT_EQ(CorvaneVPNApp::scheme(Appearance::dark), ColorScheme::dark);
}

} // namespace
} // namespace corvane
