/*
 * Assembles the model for real use from the bundle's settings, a keychain store with a memory in
 * front, the session, the API, the tunnel driver and the platform's callbacks. One base address
 * feeds the keychain's service name, the API and the preferences' scope, so the three belong to
 * the same server. The session and the model share one secret store. The shorter makeLiveModel
 * overloads end in the one that takes bundle, program and network address.
 */
#include "Views/Shell/LiveModel.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Shell/SystemExtensionActivation.h"
#include "TrustedNetworks/NetworkManagerPlatform.h"
#include "Tunnel/ProviderManagerDriver.h"

#include "Bundle/Bundle.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/KeychainStore.h"
#include "Secrets/RememberingSecretStore.h"

#include <QGuiApplication>
#include <QHostInfo>

namespace corvane {

namespace {

// The driver keeps a plain pointer to its activation: both live and die together, the driver first.
struct LiveTunnel {
    explicit LiveTunnel(const QString& program)
        : activation(LiveIdentifiers::tunnelExtension, LiveIdentifiers::logSubsystem, program) {}

    // Declared before the driver, as members are built in declaration order and destroyed in
    // reverse: the driver's initialiser takes this member's address.
    SystemExtensionActivation activation;
    ProviderManagerDriver driver{LiveIdentifiers::tunnelExtension, LiveIdentifiers::logSubsystem,
                                 &activation};
};

std::shared_ptr<TunnelDriver> makeLiveTunnel(const QString& program) {
    auto tunnel = std::make_shared<LiveTunnel>(program);
    // The aliasing constructor: the pointer addresses the driver but shares ownership of the whole
    // LiveTunnel, so the activation lives as long as anyone holds the driver.
    return std::shared_ptr<TunnelDriver>(tunnel, &tunnel->driver);
}

AppPlatform livePlatform(const QString& hostName, const NetworkManagerAddress& networkManager) {
    AppPlatform platform;
    // The name is copied in, so a call makes no new lookup; an empty one gives the fallback name.
    platform.deviceName = [hostName] {
        return hostName.isEmpty() ? LiveIdentifiers::fallbackDeviceName : hostName;
    };
    platform.deviceNoun = LiveIdentifiers::deviceNoun;
    platform.logSubsystem = LiveIdentifiers::logSubsystem;
    platform.isAppActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    // Reading the network's name needs no permission on this system.
    useNetworkManager(platform, networkManager);
    return platform;
}

} // namespace

KeychainSettings keychainSettings(const QUrl& base, const QString& prefix) {
    // The service name carries the server scope's suffix; the two access groups don't and vary
    // with the prefix alone. With an empty prefix, as for a bundle without that key, they are the
    // bare identifiers.
    return {LiveIdentifiers::base + ServerScope(base).suffix, prefix + LiveIdentifiers::base,
            prefix + LiveIdentifiers::sharedGroup, true};
}

QString keychainPrefix(const platform::Bundle& bundle) {
    return bundle.string(QStringLiteral("CorvaneVPNKeychainPrefix")).value_or(QString());
}

QUrl apiBaseURL() {
    return corvane::apiBaseURL(platform::Bundle::main());
}

QString localHostName() {
    return QHostInfo::localHostName();
}

std::unique_ptr<AppModel> makeLiveModel(const platform::Bundle& bundle, const QString& extensionProgram) {
    return makeLiveModel(bundle, extensionProgram, NetworkManagerAddress{});
}

std::unique_ptr<AppModel> makeLiveModel(const platform::Bundle& bundle, const QString& extensionProgram,
                                        const NetworkManagerAddress& networkManager) {
    const QUrl base = corvane::apiBaseURL(bundle);
    const KeychainSettings keychain = keychainSettings(base, keychainPrefix(bundle));
    // Remembered in memory: after the launch's one read of each, the main thread's questions make
    // no call to the Secret Service.
    auto secrets = std::make_shared<RememberingSecretStore>(
        std::make_shared<KeychainStore>(keychain.service, keychain.appAccessGroup, keychain.sharedAccessGroup,
                                        keychain.useDataProtectionKeychain));
    auto tunnel = makeLiveTunnel(extensionProgram);
    auto session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    const QString hostName = localHostName();
    // An empty host name is passed as no value at all, not as an empty text.
    auto api = std::make_shared<CorvaneVPNAPI>(
        base, session, hostName.isEmpty() ? std::nullopt : std::optional<QString>(hostName));
    // Without it a stored sign-in could never be renewed: every start and every expired access
    // token would end in the signed-out screens.
    api->installRefresher();
    // Made without a parent because the model that will own it takes it as an argument; setParent
    // below then ties its deletion to the model's.
    auto* preferences = new Preferences(nullptr, ServerScope(base));
    auto model =
        std::make_unique<AppModel>(api, secrets, tunnel, preferences, livePlatform(hostName, networkManager));
    preferences->setParent(model.get());
    return model;
}

std::unique_ptr<AppModel> makeLiveModel(const QString& extensionProgram,
                                        const NetworkManagerAddress& networkManager) {
    return makeLiveModel(platform::Bundle::main(), extensionProgram, networkManager);
}

} // namespace corvane
