#pragma once

#include "Views/Common/OpenURL.h"

#include "TrustedNetworks/NetworkManagerPlatform.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace corvane::platform {
class SingleInstance;
}

namespace corvane {

class CorvaneVPNApp;

// The program as a person starts it, composed in one place for the program and for the tests that
// drive it: the single-instance claim (a successor waits for its predecessor first), the links
// opener, the application with its windows and the deep links from later starts. What the
// composition reads from outside is the main bundle (the service's address among it) and, for
// tests, the stand-in tunnel extension's program and NetworkManager.
class Program {
public:
    struct Settings {
        // The tunnel extension's program; empty: the one in the bundle's folder.
        QString extensionProgram;
        // The system's NetworkManager unless a stand-in is named.
        NetworkManagerAddress networkManager;
    };

    // The running program; none when another copy runs: this start's addresses (or a plain
    // reopen) went to it, and the caller ends.
    static std::unique_ptr<Program> start(const QStringList& arguments, const Settings& settings);
    static std::unique_ptr<Program> start(const QStringList& arguments);
    ~Program();

    CorvaneVPNApp& app() const { return *m_app; }

private:
    Program() = default;

    std::unique_ptr<platform::SingleInstance> m_instance;
    URLOpener m_previousOpener;
    std::unique_ptr<CorvaneVPNApp> m_app;
};

} // namespace corvane
