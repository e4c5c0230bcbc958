/*
 * Puts the application model together from the live pieces. The makeLiveModel overloads all end in
 * the one that takes a bundle, a program and a network manager address. That one reads the base
 * address and the host name once, builds the keychain settings, tunnel and platform from its
 * inputs, and passes them to makeServiceModel.
 */
#include "Views/Common/LiveModel.h"

#include "Model/AppModel.h"
#include "Shell/SystemExtensionActivation.h"
#include "TrustedNetworks/NetworkManagerPlatform.h"
#include "Tunnel/ProviderManagerDriver.h"

#include "Bundle/Bundle.h"

#include <QGuiApplication>
#include <QHostInfo>

namespace corvane {

namespace {

// The driver keeps a plain pointer to its activation: both live and die together, the driver first.
struct LiveTunnel {
    explicit LiveTunnel(const QString& program)
        : activation(LiveIdentifiers::tunnelExtension, LiveIdentifiers::logSubsystem, program) {}

    // The activation must stay declared before the driver: the driver's initialiser takes its
    // address, and members are destroyed in reverse order, so the driver never outlives it.
    SystemExtensionActivation activation;
    ProviderManagerDriver driver{LiveIdentifiers::tunnelExtension, LiveIdentifiers::logSubsystem,
                                 &activation};
};

std::shared_ptr<TunnelDriver> makeLiveTunnel(const QString& program) {
    auto tunnel = std::make_shared<LiveTunnel>(program);
    // This shared_ptr points at the driver but shares ownership of the whole LiveTunnel, so the
    // activation lives as long as anyone holds the driver.
    return std::shared_ptr<TunnelDriver>(tunnel, &tunnel->driver);
}

AppPlatform livePlatform(const QString& hostName, const NetworkManagerAddress& networkManager) {
    AppPlatform platform;
    // The name is captured by value, so later calls return the one read when the model was made,
    // or the fallback if that was empty.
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
    // Only the first value changes with the service's base address; the next two join the prefix
    // to fixed identifiers, which stand bare when the prefix is empty.
    return {LiveIdentifiers::base + serverSuffix(base), prefix + LiveIdentifiers::base,
            prefix + LiveIdentifiers::sharedGroup, true};
}

QString keychainPrefix(const platform::Bundle& bundle) {
    return bundle.string(QStringLiteral("CorvaneVPNKeychainPrefix")).value_or(QString());
}

QUrl apiBaseURL() {
    return bundledServiceURL(platform::Bundle::main());
}

QString localHostName() {
    return QHostInfo::localHostName();
}

std::unique_ptr<AppModel> makeLiveModel(const platform::Bundle& bundle, const QString& extensionProgram) {
    return makeLiveModel(bundle, extensionProgram, NetworkManagerAddress{});
}

std::unique_ptr<AppModel> makeLiveModel(const platform::Bundle& bundle, const QString& extensionProgram,
                                        const NetworkManagerAddress& networkManager) {
    const QUrl base = bundledServiceURL(bundle);
    const QString hostName = localHostName();
    // The host name goes to the service model as it was read, possibly empty, unlike the
    // platform's deviceName, which replaces an empty one.
    return makeServiceModel(base, keychainSettings(base, keychainPrefix(bundle)),
                            makeLiveTunnel(extensionProgram), livePlatform(hostName, networkManager),
                            hostName);
}

std::unique_ptr<AppModel> makeLiveModel(const QString& extensionProgram,
                                        const NetworkManagerAddress& networkManager) {
    return makeLiveModel(platform::Bundle::main(), extensionProgram, networkManager);
}

} // namespace corvane
