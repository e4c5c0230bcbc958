/*
 * Builds the application's objects in the constructor, joins them with signals and callbacks, and
 * takes them down in the destructor. The order matters: the model and its companions come before
 * the windows, which hold references and raw pointers to them. Start-up is split: the constructor
 * starts the launch, then showMainWindow() shows the window and runs the remaining steps after its
 * first frame. A process-wide link opener is swapped in to route settings addresses to the
 * settings window, and the earlier one is put back at the end.
 */
#include "Views/Shell/CorvaneVPNApp.h"

#include "Views/Licences/LicencesSheet.h"
#include "Views/Main/RootView.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/Common/LiveModel.h"
#include "Views/Common/OpenURL.h"
#include "Views/Common/WindowActions.h"
#include "Views/MenuBar/MenuBarMenu.h"
#include "Views/Settings/AboutMenuItem.h"
#include "Views/Settings/SettingsAddress.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/AfterFirstFrame.h"
#include "Views/Shell/AppDelegate.h"
#include "Views/Shell/ApplicationIcon.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SettingsWindow.h"
#include "Views/Shell/UpdateAnswers.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"
#include "Notifications/NotificationCenter.h"
#include "Notifications/NotificationTaps.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "Shell/AppMover.h"
#include "Shell/AppUpdateCheck.h"
#include "Shell/AppUpdater.h"
#include "Shell/CrashReporting.h"
#include "Shell/WidgetBridge.h"
#include "TrustedNetworks/NetworkManagerPlatform.h"

#include "Bundle/Bundle.h"
#include "Color/AppliedAppearance.h"
#include "Defaults/Defaults.h"
#include "Fonts/RegisterFonts.h"
#include "Kit/Look/ApplicationLook.h"
#include "Kit/Text/TextWarmUp.h"
#include "Tasks/Launch.h"
#include "UserNotifications/RemoteNotifications.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>

#include <utility>

namespace corvane {

namespace {

// What the first frame doesn't show, one after another; the first steps return at once, only the
// version check is awaited.
QCoro::Task<> startUpAfterFirstFrame(QPointer<AppModel> model, QPointer<MenuBarMenu> menuBar,
                                     QPointer<WidgetBridge> widgets, QPointer<AppUpdateCheck> updateCheck) {
    // Each object is tested before its own step, so one that is gone skips that step and the
    // others still run.
    if (model)
        model->startPathMonitor();
    if (menuBar)
        menuBar->startObserving();
    if (widgets)
        widgets->start();
    if (updateCheck)
        co_await updateCheck->check(true);
}

QWidget* makeSettingsView(AppModel& model, BillingModel& billing, WindowActions& windows, QWidget* parent) {
    auto* view = new SettingsView(model, billing, parent);
    // Captured by reference: the window actions have to outlive this view, which the application's
    // destructor ensures by dropping the windows first.
    view->setOpenMainWindow(
        [&windows](std::optional<MacSheet> sheet) { windows.openMainWindow(std::move(sheet)); });
    // One Sheet serves the view for its whole life; a new LicencesSheet is made for each showing.
    auto* licences = new Sheet(view);
    view->setShowLicences([licences] { licences->openWith(new LicencesSheet); });
    return view;
}

} // namespace

CorvaneVPNApp::Options CorvaneVPNApp::live(const QString& extensionProgram,
                                           const NetworkManagerAddress& networkManager) {
    // The location is read here, once, but the model is made later, when the constructor calls
    // makeModel; the program and the address are therefore captured by copy.
    return {[extensionProgram, networkManager] { return makeLiveModel(extensionProgram, networkManager); },
            AppMover::isOutsideApplications(), true};
}

std::optional<ColorScheme> CorvaneVPNApp::scheme(Appearance appearance) {
    switch (appearance) {
    case Appearance::light:
        return ColorScheme::light;
    case Appearance::dark:
        return ColorScheme::dark;
    case Appearance::system:
        break;
    }
    return std::nullopt;
}

CorvaneVPNApp::CorvaneVPNApp(Options options, QObject* parent) : QObject(parent) {
    // Captured by value, because `options` is gone once the constructor returns while the delegate
    // goes on asking. The answer stays what it was at the start.
    const bool outside = options.outsideApplications;
    m_delegate = std::make_unique<AppDelegate>([outside] { return outside; });
    // The login mark has to be set before the main window is first shown, since that show takes
    // and clears it.
    m_delegate->willFinishLaunching(QCoreApplication::arguments());

    // Registered once per process (again only after a removal); the monospaced families register
    // with their first use.
    Corvane::registerSansFonts();

    m_model = options.makeModel();
    // The stored appearance comes from the model's preferences, so the model must exist first; it
    // is applied while no window has been built yet.
    AppliedAppearance::shared().apply(scheme(m_model->preferences().appearance()));
    ApplicationLook::install();
    QApplication::setWindowIcon(applicationIcon(platform::Bundle::main().resourcePath()));
    if (!outside)
        m_model->setUpdater(makeAnsweringUpdater(m_model->preferences()));
    applyCrashReportsChoice();

    m_billing = std::make_unique<BillingModel>(m_model->billingHost());
    m_updateCheck = std::make_unique<AppUpdateCheck>(apiBaseURL());
    m_windows = std::make_unique<WindowActions>(*m_model);
    m_widgets = std::make_unique<WidgetBridge>(*m_model);
    m_delegate->configure(m_model.get(), m_windows.get(), m_updateCheck.get());

    m_remoteNotifications = std::make_unique<platform::RemoteNotifications>();
    connect(m_remoteNotifications.get(), &platform::RemoteNotifications::registered, m_delegate.get(),
            &AppDelegate::didRegisterForRemoteNotifications);
    connect(m_remoteNotifications.get(), &platform::RemoteNotifications::failedToRegister, m_delegate.get(),
            &AppDelegate::didFailToRegisterForRemoteNotifications);
    // Set after both connections, so the answer to a registration asked for through this callback
    // finds its receiver.
    m_model->notifications().setRegisterForRemoteNotifications(
        [remote = m_remoteNotifications.get()] { remote->registerForRemoteNotifications(); });
    // The process's one centre, which the model's notices go out through too: the person's clicks
    // come back through it.
    new NotificationTaps(
        userNotificationCenter(), &m_model->notifications(),
        [windows = m_windows.get()] { windows->openMainWindow(); }, this);

    m_settingsWindow = std::make_unique<SettingsWindow>(*m_model, *m_updateCheck, [this](QWidget* parent) {
        return makeSettingsView(*m_model, *m_billing, *m_windows, parent);
    });
    // Made after the settings window, whose raw pointer is captured both here and in the root
    // view's environment.
    m_mainWindow = std::make_unique<MainWindow>(
        *m_delegate, *m_model, *m_windows, [settings = m_settingsWindow.get()] { settings->present(); },
        new RootView(
            *m_model, *m_billing,
            RootEnvironment{.updateCheck = m_updateCheck.get(),
                            .openSettings = [settings = m_settingsWindow.get()] { settings->present(); },
                            .outsideApplications = outside},
            nullptr));

    // Settings addresses open this application's settings window; every other link goes on as before.
    URLOpener previous = setURLOpener({});
    // setURLOpener returns the opener it replaces, so installing an empty one is how the current
    // one is obtained. It is kept twice: in the member for the destructor, in the lambda as the
    // fallback for links that aren't settings addresses.
    m_previousOpener = previous;
    setURLOpener([this, previous](const QUrl& url) {
        if (const std::optional<SettingsTab> tab = SettingsAddress::tab(url)) {
            presentSettings(*tab);
            return true;
        }
        // An empty `previous` means no opener was in place; the link then goes to the desktop's
        // own handler.
        return previous ? previous(url) : QDesktopServices::openUrl(url);
    });

    // True for a copy running from outside ~/Applications; an installed one goes on without
    // windows, so hiding its main window doesn't end it.
    QGuiApplication::setQuitOnLastWindowClosed(m_delegate->shouldTerminateAfterLastWindowClosed());
    // With the delegate as context object the connection ends when the delegate is destroyed, so a
    // later state change can't reach it.
    connect(qApp, &QGuiApplication::applicationStateChanged, m_delegate.get(),
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    m_delegate->didBecomeActive();
            });

    // Returning here leaves everything built and connected but m_startUpPending false:
    // showMainWindow() then presents the window and stops there.
    if (outside || !options.startUp)
        return;
    // The launch reads the keychain on its worker while the window comes up; the path monitor, the
    // tray, the widgets' status and the version check wait for the first frame (showMainWindow).
    m_model->startLaunch();
    m_startUpPending = true;
}

CorvaneVPNApp::~CorvaneVPNApp() {
    // Put back before anything is torn down: the installed opener captures `this` and would
    // present a settings window that is already gone.
    setURLOpener(m_previousOpener);
    // The windows and the menu hold the models' references; they go first.
    m_mainWindow.reset();
    // After the main window, whose callbacks hold a raw pointer to this one.
    m_settingsWindow.reset();
    m_menuBar.reset();
}

void CorvaneVPNApp::showMainWindow() {
    // The first frame in the desktop's appearance. A running portal has answered during the
    // composition; one started on demand gets a moment before the window comes light.
    constexpr std::chrono::milliseconds desktopAnswerWait{250};
    AppliedAppearance::shared().awaitDesktop(desktopAnswerWait);
    m_mainWindow->present();
    // The exchange lets the deferred steps be scheduled once; a later call just presents the
    // window.
    if (!std::exchange(m_startUpPending, false))
        return;
    afterFirstFrame(*m_mainWindow, [app = QPointer<CorvaneVPNApp>(this)] {
        // The application object may be destroyed before the first frame arrives; the callback
        // then does nothing.
        if (!app)
            return;
        app->warmUpTextOnceSignedIn();
        launch(startUpAfterFirstFrame(app->m_model.get(), &app->menuBar(), app->m_widgets.get(),
                                      app->m_updateCheck.get()));
    });
}

MenuBarMenu& CorvaneVPNApp::menuBar() {
    // Built on the first call and kept, so the returned reference stays valid until the destructor
    // resets it.
    if (!m_menuBar)
        m_menuBar = std::make_unique<MenuBarMenu>(*m_model, *m_windows, *m_updateCheck, nullptr);
    return *m_menuBar;
}

void CorvaneVPNApp::warmUpTextOnceSignedIn() {
    // Tried once now and, if that made nothing, again at each phase change. A signed-out start
    // leaves m_textWarmUp null and connects; the first change to ready creates the object; after a
    // sign-out, a second change to ready finds the pointer set and creates no other.
    const auto startIfSignedIn = [this] {
        if (!m_textWarmUp && m_model->phase() == AppModel::Phase::ready)
            m_textWarmUp = new TextWarmUp(this);
    };
    startIfSignedIn();
    if (!m_textWarmUp)
        connect(m_model.get(), &AppModel::phaseChanged, this, startIfSignedIn);
}

void CorvaneVPNApp::presentSettings(SettingsTab tab) {
    // Stored for a window not built yet; an open one switches at the request.
    platform::Defaults::standard().set(SettingsTabs::rawValue(tab), SettingsTabs::storageKey);
    Q_EMIT SettingsTabRequests::shared().requested(tab);
    // Last, so that a window built by this call finds the tab already stored.
    m_settingsWindow->present();
}

void CorvaneVPNApp::applyCrashReportsChoice() {
    // Stopping applies when reporting was already started in this process before this object was
    // built; with the choice off and nothing started, neither call is made.
    if (m_model->preferences().crashReports())
        startCrashReporting();
    else if (crashReportingStarted())
        stopCrashReporting();
}

} // namespace corvane
