#pragma once

#include "Model/AppPlatform.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

class AppModel;
class TunnelDriver;

// Where the secrets are kept: one service per server, so that two servers never share a session,
// and both access groups always named (bare when the build sets no prefix).
struct KeychainSettings {
    QString service;
    QString appAccessGroup;
    QString sharedAccessGroup;
    bool useDataProtectionKeychain = true;
    bool operator==(const KeychainSettings&) const = default;
};

// The service's base address from the bundle; the production endpoint when unusable.
QUrl bundledServiceURL(const platform::Bundle& bundle);
// What keeps one server's secrets and preferences apart from another's.
QString serverSuffix(const QUrl& base);

// The application model over the service at `base`: its secrets in the keychain as named, the
// signed-in session, the facade (which renews an expired access token itself) and the preferences
// of that server. `hostName` is this computer's name for the device list; empty when it has none.
std::unique_ptr<AppModel> makeServiceModel(const QUrl& base, const KeychainSettings& keychain,
                                           std::shared_ptr<TunnelDriver> tunnel, AppPlatform platform,
                                           const QString& hostName);

} // namespace corvane
