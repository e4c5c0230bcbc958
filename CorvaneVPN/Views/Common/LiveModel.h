#pragma once

#include "Model/ServiceComposition.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

class AppModel;
struct NetworkManagerAddress;

// The names the application shares with its tunnel extension and the desktop.
namespace LiveIdentifiers {
inline const QString base = QStringLiteral("com.hollin.corvanevpn");
inline const QString sharedGroup = QStringLiteral("com.hollin.corvanevpn.shared");
inline const QString tunnelExtension = QStringLiteral("com.hollin.corvanevpn.mac.tunnel");
inline const QString logSubsystem = QStringLiteral("com.hollin.corvanevpn.mac");
// "This computer couldn't be added …"; also the device name when the host has none.
inline const QString deviceNoun = QStringLiteral("computer");
inline const QString fallbackDeviceName = QStringLiteral("Computer");
} // namespace LiveIdentifiers

KeychainSettings keychainSettings(const QUrl& base, const QString& prefix);
// "CorvaneVPNKeychainPrefix" when it is text, else empty.
QString keychainPrefix(const platform::Bundle& bundle);
// The service's base address from the main bundle; the production endpoint when unusable.
QUrl apiBaseURL();
// This computer's name for the device list; empty when the system has none.
QString localHostName();

// The application model over the live services: the keychain, the tunnel extension, the service
// and the app group's preferences, all named after the bundle's base address. The tunnel
// extension's program is the bundle's own unless `extensionProgram` names another; the Wi-Fi and
// the network's changes come from the system's NetworkManager unless another is named.
std::unique_ptr<AppModel> makeLiveModel(const platform::Bundle& bundle, const QString& extensionProgram = {});
std::unique_ptr<AppModel> makeLiveModel(const platform::Bundle& bundle, const QString& extensionProgram,
                                        const NetworkManagerAddress& networkManager);
// The same over the main bundle.
std::unique_ptr<AppModel> makeLiveModel(const QString& extensionProgram,
                                        const NetworkManagerAddress& networkManager);

} // namespace corvane
