#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::platform {
class RemoteNotifications;
} // namespace corvane::platform

namespace corvane {

class AppDelegate;
class AppModel;
class AppUpdateCheck;
class BillingModel;
class MainWindow;
class MenuBarMenu;
struct NetworkManagerAddress;
class SettingsWindow;
class TextWarmUp;
class WidgetBridge;
class WindowActions;
enum class Appearance;
enum class ColorScheme;
enum class SettingsTab;

// The application: builds every long-lived object before the first window shows, in a fixed
// order, and starts the model (what the first frame doesn't show starts after it). A copy running outside
// ~/Applications only offers to move itself: it never launches the model, publishes no status for the widgets
// and checks no version.
class CorvaneVPNApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::function<std::unique_ptr<AppModel>()> makeModel;
        bool outsideApplications = false;
        // Starts the model, the widget bridge and the version check; tests may leave it off.
        bool startUp = true;
    };
    // The live application: the live model, and where this copy runs read from the file system.
    // The tunnel extension's program is the bundle's own unless `extensionProgram` names another.
    static Options live(const QString& extensionProgram, const NetworkManagerAddress& networkManager);

    explicit CorvaneVPNApp(Options options, QObject* parent = nullptr);
    ~CorvaneVPNApp() override;

    AppDelegate& delegate() const { return *m_delegate; }
    AppModel& model() const { return *m_model; }
    AppUpdateCheck& updateCheck() const { return *m_updateCheck; }
    BillingModel& billing() const { return *m_billing; }
    WindowActions& windows() const { return *m_windows; }
    MainWindow& mainWindow() const { return *m_mainWindow; }
    SettingsWindow& settingsWindow() const { return *m_settingsWindow; }
    // The tray's menu, built with the first frame's start-up or with this first call, whichever
    // comes first: a start shows its window before the menu's entries are made.
    MenuBarMenu& menuBar();

    // The first main window of the launch (hidden again at once after a start at login). After its
    // first frame the rest of the start-up follows: the tray, the widgets' status, the version check.
    void showMainWindow();
    // Opens (or brings forward) the settings window on the tab.
    void presentSettings(SettingsTab tab);

    // What makes the fonts of the kit's text styles ready while the program idles once the session
    // is signed in and its first frame has shown; none before, so a signed-out start holds only what
    // its own page drew.
    const TextWarmUp* textWarmUp() const { return m_textWarmUp; }

    // The scheme the whole application draws in: none follows the desktop.
    static std::optional<ColorScheme> scheme(Appearance appearance);

private:
    void applyCrashReportsChoice();
    void warmUpTextOnceSignedIn();

    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<AppUpdateCheck> m_updateCheck;
    std::unique_ptr<BillingModel> m_billing;
    std::unique_ptr<WindowActions> m_windows;
    std::unique_ptr<platform::RemoteNotifications> m_remoteNotifications;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    std::unique_ptr<MenuBarMenu> m_menuBar;
    std::unique_ptr<WidgetBridge> m_widgets;
    // Whether the tray, the widgets' status and the version check still wait for the first frame.
    bool m_startUpPending = false;
    TextWarmUp* m_textWarmUp = nullptr;
    // The links opener in place before this application routed settings addresses; back at the end.
    std::function<bool(const QUrl&)> m_previousOpener;
};

} // namespace corvane
