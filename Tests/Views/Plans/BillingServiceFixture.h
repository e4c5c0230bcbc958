/*
 * Puts an application model and a billing model in front of a local HTTP server, so that billing
 * tests send requests and read scripted replies. The constructor stores a session, points the API
 * client at the server's /v1 root, then gives the client to the application model, whose billing
 * host in turn feeds the billing model. A test scripts a reply before the code under test asks for
 * it.
 */
#pragma once

#include "LocalHTTPServer.h"
#include "ViewTestSupport.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Secrets/InMemorySecretStore.h"
#include "Tunnel/SimulatedDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <memory>

namespace corvane::test {

// A signed-in application model and its billing model over a local service that each test scripts.
class BillingServiceTest : public ViewTest {
protected:
    BillingServiceTest() {
        // A new UUID in the suite name keeps one test's preferences out of the next test's.
        suite = platform::Defaults::suite(QStringLiteral("corvanevpn.viewtest.") +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
        preferences = std::make_unique<Preferences>(suite, ServerScope::current());
        // The session is stored and waited for before the client and models are built; the token
        // runs out an hour from now, well after a test ends.
        corvane::test::await(
            session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                           QStringLiteral("refresh-1")));
        api = std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                                              session);
        model =
            std::make_unique<AppModel>(api, secrets, std::make_shared<SimulatedDriver>(suite),
                                       preferences.get(), AppPlatform::preview(QStringLiteral("computer")));
        billing = std::make_unique<BillingModel>(model->billingHost());
    }

    static QJsonObject data(const QJsonValue& value) { return {{QStringLiteral("data"), value}}; }
    // Adds the /v1 prefix and the data envelope, so answer("GET", "/plans", x) serves {"data": x}
    // at /v1/plans. Replies without the envelope go through server.on.
    void answer(const QByteArray& method, const QString& path, const QJsonValue& value, int status = 200) {
        server.on(method, QStringLiteral("/v1") + path,
                  ScriptedResponse::json(status, QJsonDocument(data(value))));
    }

    platform::Defaults* suite = nullptr;
    // Members are destroyed in reverse order, so this must stay above model, which is given a bare
    // pointer to it.
    std::unique_ptr<Preferences> preferences;
    LocalHTTPServer server;
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<SessionStore> session =
        std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    std::shared_ptr<CorvaneVPNAPI> api;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<BillingModel> billing;
};

} // namespace corvane::test
