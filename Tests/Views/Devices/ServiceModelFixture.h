/*
 * Builds a fresh, signed-in app model for a test and connects its API facade to an HTTP server
 * running in the test itself. Setup goes from the bottom up: settings, preferences and driver,
 * then secrets and session, then the facade, and last the models that use them. The sample
 * account, devices, places and access are put into the model directly, so a test starts from known
 * data. A derived fixture scripts the server's answers and checks what a page asked for through
 * count().
 */
#pragma once

#include "ViewTestSupport.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/AccessToken.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include "LocalHTTPServer.h"

#include <QTemporaryDir>

#include <memory>

namespace corvane::test {

// A signed-in model with the sample account whose facade talks to a local server, so that a test
// sees (and can hold back) each request a page makes.
class ServiceModelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        settings = std::make_unique<platform::Defaults>(QStringLiteral("test.views.devices"),
                                                        dir.filePath(QStringLiteral("settings.json")));
        preferences = std::make_unique<Preferences>(settings.get(), ServerScope());
        driver = std::make_shared<SimulatedDriver>(settings.get());
        secrets = std::make_shared<InMemorySecretStore>(QHash<Secret, QString>{{Secret::deviceID, "mac-1"}});
        session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
        // The token expires 3600 seconds after setup, so it is still current while a test runs.
        session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                       QStringLiteral("refresh-1"));
        // The facade's base address ends in /v1, so the server sees that prefix on its paths.
        api = std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                                              session);
        model = std::make_unique<AppModel>(api, secrets, driver, preferences.get(),
                                           AppPlatform::preview(QStringLiteral("Mac")));
        model->setPhase(AppModel::Phase::ready);
        model->setUser(PreviewData::user());
        // The same id as the stored deviceID secret, so that the model and the secret store agree
        // on which device this is.
        model->setDeviceID(QStringLiteral("mac-1"));
        model->setDevices(PreviewData::devices());
        model->setFetchedLocations(PreviewData::locations());
        model->setAccess(PreviewData::access());
        billing = std::make_unique<BillingModel>(model->billingHost());
    }
    void TearDown() override {
        // The billing model is built on the model's billingHost(), so it goes before the model,
        // and both go before the base fixture tears down.
        billing.reset();
        model.reset();
        ViewTest::TearDown();
    }

    // Takes the path as the server sees it, with the /v1 prefix. It counts from the start of the
    // test, so compare two counts to measure one step.
    qsizetype count(const char* method, const QString& path) const {
        return server.requests(method, path).size();
    }

    QTemporaryDir dir;
    LocalHTTPServer server;
    std::unique_ptr<platform::Defaults> settings;
    std::unique_ptr<Preferences> preferences;
    std::shared_ptr<SimulatedDriver> driver;
    std::shared_ptr<InMemorySecretStore> secrets;
    std::shared_ptr<SessionStore> session;
    std::shared_ptr<CorvaneVPNAPI> api;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<BillingModel> billing;
};

} // namespace corvane::test
