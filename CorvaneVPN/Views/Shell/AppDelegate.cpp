/*
 * Turns desktop events into calls on the model, the windows and the update check that configure()
 * hands over. Activation runs a chain of awaited checks; an opened address is classified by
 * DeepLink and becomes a screen change, a pending protection link or nothing; push results go on
 * to the notifications model. The model and the update check are held through QPointer and read as
 * null once destroyed, while the windows are a plain pointer and must outlive the delegate's use
 * of them.
 */
#include "Views/Shell/AppDelegate.h"

#include "Views/Common/WindowActions.h"
#include "Views/Shell/DeepLink.h"

#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"
#include "Shell/AppMover.h"
#include "Shell/AppUpdateCheck.h"

#include "Tasks/Launch.h"

namespace corvane {

namespace {

// Each step awaited before the next; an object gone meanwhile ends the checks.
QCoro::Task<> activationChecks(QPointer<AppModel> model, QPointer<AppUpdateCheck> updateCheck) {
    if (updateCheck)
        co_await updateCheck->check(false);
    if (!model)
        co_return;
    co_await model->appDidBecomeActive();
    // The phase is read after the await, so a session that became ready during the activation work
    // is refreshed too.
    if (model && model->phase() == AppModel::Phase::ready)
        co_await model->refresh();
}

} // namespace

AppDelegate::AppDelegate(std::function<bool()> isOutsideApplications, QObject* parent)
    : AppDelegate(
          std::move(isOutsideApplications),
          [](const QStringList& arguments) { AppMover::cleanUpAfterMove(arguments); }, parent) {}

AppDelegate::AppDelegate(std::function<bool()> isOutsideApplications, CleanUpAfterMove cleanUpAfterMove,
                         QObject* parent)
    : QObject(parent), m_isOutsideApplications(std::move(isOutsideApplications)),
      m_cleanUpAfterMove(std::move(cleanUpAfterMove)) {}

void AppDelegate::configure(AppModel* model, WindowActions* windows, AppUpdateCheck* updateCheck) {
    m_model = model;
    m_windows = windows;
    m_updateCheck = updateCheck;
}

bool AppDelegate::takeLaunchedAtLogin() {
    // The exchange reads and clears in one step: after a login launch the first call gives true,
    // the next false.
    return std::exchange(m_launchedAtLogin, false);
}

bool AppDelegate::isLoginLaunch(const QStringList& arguments) {
    // mid(1) leaves out the program's own path; a list holding nothing else gives false.
    return arguments.mid(1).contains(QLatin1String(loginItemArgument));
}

void AppDelegate::willFinishLaunching(const QStringList& arguments) {
    m_launchedAtLogin = isLoginLaunch(arguments);
}

void AppDelegate::didFinishLaunching(const QStringList& arguments) {
    // An empty clean-up is allowed and skipped, unlike the predicate, which is called without a
    // test.
    if (m_cleanUpAfterMove)
        m_cleanUpAfterMove(arguments);
}

bool AppDelegate::shouldTerminateAfterLastWindowClosed() const {
    return m_isOutsideApplications();
}

void AppDelegate::didBecomeActive() {
    if (!m_model || m_isOutsideApplications())
        return;
    launch(activationChecks(m_model, m_updateCheck));
}

// The addresses as written: a link's scheme and host are compared in exact case.
void AppDelegate::openURLs(const QStringList& addresses) {
    for (const QString& address : addresses) {
        const DeepLink::Action action = DeepLink::action(address, Links::dashboard());
        if (const auto* protection = std::get_if<DeepLink::Protection>(&action)) {
            if (m_windows) {
                // The screen is chosen before the window opens, so the window comes up on the page
                // asked for.
                m_windows->model().setScreen(Screen::connect);
                openMainWindow();
            }
            if (m_model)
                m_model->protection().setPendingLink(protection->link);
        } else if (const auto* page = std::get_if<DeepLink::Page>(&action)) {
            if (m_windows) {
                m_windows->model().setScreen(page->screen);
                openMainWindow();
            }
        }
    }
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray& deviceToken) {
    if (m_model)
        m_model->notifications().didRegister(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const QString& localizedDescription) {
    if (m_model)
        m_model->notifications().didFailToRegister(localizedDescription);
}

bool AppDelegate::shouldHandleReopen(bool hasVisibleWindows) {
    if (!hasVisibleWindows)
        openMainWindow();
    return true;
}

void AppDelegate::openMainWindow() {
    if (m_windows)
        m_windows->openMainWindow();
}

} // namespace corvane
