#include "Model/ServiceComposition.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/KeychainStore.h"
#include "Secrets/RememberingSecretStore.h"

namespace corvane {

QUrl bundledServiceURL(const platform::Bundle& bundle) {
    return apiBaseURL(bundle);
}

QString serverSuffix(const QUrl& base) {
    return ServerScope(base).suffix;
}

std::unique_ptr<AppModel> makeServiceModel(const QUrl& base, const KeychainSettings& keychain,
                                           std::shared_ptr<TunnelDriver> tunnel, AppPlatform platform,
                                           const QString& hostName) {
    // Remembered in memory: after the launch's one read of each, the main thread's questions make
    // no call to the Secret Service.
    auto secrets = std::make_shared<RememberingSecretStore>(
        std::make_shared<KeychainStore>(keychain.service, keychain.appAccessGroup, keychain.sharedAccessGroup,
                                        keychain.useDataProtectionKeychain));
    auto session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    auto api = std::make_shared<CorvaneVPNAPI>(
        base, session, hostName.isEmpty() ? std::nullopt : std::optional<QString>(hostName));
    // Without it a stored sign-in could never be renewed: every start and every expired access
    // token would end in the signed-out screens.
    api->installRefresher();
    auto* preferences = new Preferences(nullptr, ServerScope(base));
    auto model =
        std::make_unique<AppModel>(api, secrets, std::move(tunnel), preferences, std::move(platform));
    preferences->setParent(model.get());
    return model;
}

} // namespace corvane
