#include "ServiceAccount.h"

#include "AwaitTask.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Model/AppPlatform.h"
#include "Preferences/Preferences.h"
#include "Secrets/InMemorySecretStore.h"
#include "Tunnel/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace corvane::test {

ServiceAccount::ServiceAccount() {
    if (!m_service.isReady())
        return;
    const QString email = QStringLiteral("ada@example.com");
    auto secrets = std::make_shared<InMemorySecretStore>();
    auto session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    m_api = std::make_shared<CorvaneVPNAPI>(m_service.baseURL(), session, QStringLiteral("Test computer"));
    m_api->installRefresher();
    await(m_api->requestOtp(email));
    const QString code = m_service.signInCode(email);
    if (code.size() != 6) {
        ADD_FAILURE() << "the service printed no code";
        return;
    }
    await(m_api->verifyOtp(email, code, false));
    platform::Defaults* suite = platform::Defaults::suite(QStringLiteral("corvanevpn.billing-test.") +
                                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
    auto* preferences = new Preferences(suite, ServerScope::current());
    m_model = std::make_unique<AppModel>(m_api, secrets, std::make_shared<SimulatedDriver>(suite),
                                         preferences, AppPlatform::preview(QStringLiteral("computer")));
    preferences->setParent(m_model.get());
    await(m_model->refresh());
}

} // namespace corvane::test
