#pragma once

// The program composed as a person starts it, against the development service and the
// development tunnel extension running as processes, driven through its windows.

#include "FakeNetworkManager.h"
#include "StandIns.h"
#include "ViewTestSupport.h"

#include "Views/Shell/Program.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class LocationPicker;
struct Location;
class AppModel;
class CorvaneVPNAPI;
class SecretStore;
class SessionStore;
} // namespace corvane

namespace corvane::test {

class Journey : public ViewTest {
protected:
    static inline const QString email = QStringLiteral("someone@example.com");

    Journey();
    ~Journey() override;

    // The service and the extension with their flags, and the bundle that names the service.
    void startStandIns(const QStringList& serviceFlags = {}, const QStringList& extensionFlags = {});
    // The service stopped and started again on its port, as a new process that remembers nothing.
    void restartService(const QStringList& serviceFlags = {});
    // A start of the program as `main` does it; a quit ends it as the end of `main` does.
    void startProgram();
    void quit();

    AppModel& model() const;
    QWidget& mainWindow() const;
    QWidget& settingsWindow() const;

    // The shown widget of that name in the window; null when none shows.
    template <typename T = QWidget> T* shown(QWidget& window, const QString& name) const {
        for (T* widget : window.findChildren<T*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    // Waits, with the events running, until the condition holds; false at the time-out.
    static bool until(const std::function<bool()>& condition, int timeoutMs = 20000);
    // Whether a text of the kit with exactly these words shows in the widget.
    static bool showsText(QWidget& within, const QString& words);
    // The names and label texts that show in the window, for a failure's message.
    static QString shownNames(QWidget& window);
    // Waits until the widget shows in the window, then clicks it where a person would.
    bool clickWhenShown(QWidget& window, const QString& name);

    // The journeys' steps, each through the windows only.
    void signIn();
    // Signs in with the address and the code the service printed for it; false, with what went
    // wrong, when a step never came.
    bool trySignIn(const QString& address, QString& failure);
    // Allows the VPN when the program asks, and waits for the connect page.
    void reachConnectPage();
    void connectAndWaitUntilConnected();
    // Signs in, reaches the connect page and waits until this computer is registered: its device, or
    // none when it never was (a failure is recorded).
    std::optional<QString> signInAndRegister();
    // Opens the connect page's picker and picks the place, opening its country first.
    void pickLocation(const Location& location);
    // Clicks the open picker's row of that name once it shows.
    void clickPickerRow(LocationPicker& picker, const QString& key);
    void signOutInSettings();
    // The person turns to another program and back to this one, as the desktop tells it: the program
    // goes inactive, then active again with its main window.
    void comeBackToProgram();

    // What the service lists and what the keychain holds, seen from outside the program.
    QStringList serviceDeviceIDs();
    // Removes the device from the account as another of the person's devices would.
    void removeOnService(const QString& deviceID);
    std::shared_ptr<SecretStore> programSecrets() const;

    std::unique_ptr<DevService> service;
    std::unique_ptr<TunnelExtension> extension;
    std::unique_ptr<Program> program;
    // The NetworkManager the program reads, when a journey stands one in before the start; the
    // system's otherwise.
    std::unique_ptr<FakeNetworkManager> networkManager;

private:
    QTemporaryDir m_runtime{QStringLiteral("/tmp/corvane-run-XXXXXX")};
    QByteArray m_oldRuntime;
    // Signs the observing client in to the running service.
    void signInObserver();

    std::shared_ptr<SessionStore> m_observerSession;
    std::shared_ptr<CorvaneVPNAPI> m_observer;
};

} // namespace corvane::test
