#pragma once

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include "LocalHTTPServer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

namespace corvane::test {

// The application's model over a service, for the view tests that click through to it: by default
// signed in to a local server that each test scripts, so that a test sees (and can hold back) each
// request a page makes; or signed out of another service (the development service).
class ServiceModel {
public:
    // What the model holds from the start.
    enum class Sample {
        // Only the session: each test answers what its page loads.
        none,
        // The sample user and their second factors.
        user,
        // Ready, with the sample user, devices, locations and access.
        account,
    };

    static inline const QString deviceID = QStringLiteral("mac-1");
    static inline const QString exitIP = QStringLiteral("203.0.113.7");
    static inline const QString configPath = QStringLiteral("/v1/devices/mac-1/config");

    explicit ServiceModel(Sample sample = Sample::account);
    // Signed out of the service at that base URL, refreshing tokens as the application does.
    explicit ServiceModel(const QUrl& service);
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

    // The server's "/v1" path of a resource ("/me/mfa" -> "/v1/me/mfa").
    static QString path(const QString& resource) { return QStringLiteral("/v1") + resource; }
    // A service answer: the value under "data".
    static ScriptedResponse data(int status, const QJsonObject& value);
    // Answers every request of that method to the resource with the value under "data".
    void answer(const QByteArray& method, const QString& resource, const QJsonValue& value, int status = 200);
    // The body of the last request of that method to the resource.
    QJsonObject lastBody(const QByteArray& method, const QString& resource) const;
    // Waits for the count of requests of that method to the resource; false when they never came.
    bool awaitRequest(const QByteArray& method, const QString& resource, int count = 1);
    // Where the model writes downloaded data exports.
    QString exportFolder() const { return dir.filePath(QStringLiteral("exports")); }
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

private:
    void build();
};

} // namespace corvane::test
