#pragma once

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include "LocalHTTPServer.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace corvane::test {

// A signed-in model with the sample account whose facade talks to a local server, so that a test
// sees (and can hold back) each request a page makes.
class ServiceModel {
public:
    static inline const QString deviceID = QStringLiteral("mac-1");
    static inline const QString exitIP = QStringLiteral("203.0.113.7");
    static inline const QString configPath = QStringLiteral("/v1/devices/mac-1/config");

    ServiceModel();
    ~ServiceModel();
    ServiceModel(const ServiceModel&) = delete;
    ServiceModel& operator=(const ServiceModel&) = delete;

    // The rest of the sample account (addresses, teams, pins, favourites, the sample target) and
    // this device's key, with the server issuing its configurations: a connect then goes the
    // whole way to the simulated tunnel.
    void prepareConnecting();
    // The configuration requests that reached the server.
    QList<RecordedRequest> configRequests() const { return server.requests("POST", configPath); }
    // The tunnel was started on a configuration from the server.
    bool tunnelStarted() const;
    // Processes events until the condition holds; false when it never does (the bound only
    // guards against a hang).
    static bool eventually(const std::function<bool()>& condition);

    QTemporaryDir dir;
    LocalHTTPServer server;
    std::unique_ptr<platform::Defaults> settings;
    std::unique_ptr<Preferences> preferences;
    std::shared_ptr<SimulatedDriver> driver;
    std::shared_ptr<InMemorySecretStore> secrets;
    std::shared_ptr<SessionStore> session;
    std::shared_ptr<CorvaneVPNAPI> api;
    std::unique_ptr<AppModel> model;
};

} // namespace corvane::test
