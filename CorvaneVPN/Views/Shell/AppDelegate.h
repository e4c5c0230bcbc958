#pragma once

#include "Views/Settings/LoginItem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace corvane {

class AppModel;
class AppUpdateCheck;
class WindowActions;

// Where the desktop's events reach the application: the start, becoming the active application,
// the last window closing, addresses of the application's scheme, push registration and a start
// while already running. It keeps no state of the model; it forwards each event and opens the main
// window through the window actions. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr const char* loginItemArgument = LoginItem::argument;

    using CleanUpAfterMove = std::function<void(const QStringList& arguments)>;

    // `isOutsideApplications` answers whether this copy runs from outside ~/Applications;
    // `cleanUpAfterMove` tidies up after a move into it (AppMover's by default).
    explicit AppDelegate(std::function<bool()> isOutsideApplications, QObject* parent = nullptr);
    AppDelegate(std::function<bool()> isOutsideApplications, CleanUpAfterMove cleanUpAfterMove,
                QObject* parent = nullptr);

    // Every event that needs one of the three does nothing for that step until they are given.
    void configure(AppModel* model, WindowActions* windows, AppUpdateCheck* updateCheck);

    bool launchedAtLogin() const { return m_launchedAtLogin; }
    // Reads and clears the login-launch mark: only the first main window of a launch may stay hidden.
    bool takeLaunchedAtLogin();

    static bool isLoginLaunch(const QStringList& arguments);
    // What a second start without an address of its own hands over: the application's bare scheme.
    static QUrl reopenAddress() { return QUrl(QStringLiteral("corvanevpn:")); }

    void willFinishLaunching(const QStringList& arguments);
    // Once the first window is set up: what an earlier move left behind is tidied up.
    void didFinishLaunching(const QStringList& arguments);
    // The application quits with its last window only while it runs from outside ~/Applications.
    bool shouldTerminateAfterLastWindowClosed() const;
    // The version check, the model's activation work and a refresh, one after another.
    void didBecomeActive();
    void openURLs(const QStringList& addresses);
    void didRegisterForRemoteNotifications(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotifications(const QString& localizedDescription);
    // A second start without an address: the main window comes forward unless one is visible.
    bool shouldHandleReopen(bool hasVisibleWindows);

private:
    void openMainWindow();

    bool m_launchedAtLogin = false;
    std::function<bool()> m_isOutsideApplications;
    CleanUpAfterMove m_cleanUpAfterMove;
    QPointer<AppModel> m_model;
    WindowActions* m_windows = nullptr;
    QPointer<AppUpdateCheck> m_updateCheck;
};

} // namespace corvane
