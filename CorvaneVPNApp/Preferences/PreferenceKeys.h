#pragma once

#include <QString>

namespace corvane::PreferenceKeys {

inline const QString openAtLogin = QStringLiteral("openAtLogin");
inline const QString showInMenuBar = QStringLiteral("showInMenuBar");
inline const QString showInDock = QStringLiteral("showInDock");
inline const QString notifications = QStringLiteral("notifications");
inline const QString appearance = QStringLiteral("appearance");
inline const QString hideDataUsage = QStringLiteral("hideDataUsage");
inline const QString autoConnect = QStringLiteral("autoConnect");
inline const QString killSwitch = QStringLiteral("killSwitch");
inline const QString useCorvaneDNS = QStringLiteral("useCorvaneDNS");
inline const QString allowLocalNetwork = QStringLiteral("allowLocalNetwork");
inline const QString crashReports = QStringLiteral("crashReports");
// Shared with the tunnel extension, which reads the switch from the same app-group suite.
inline const QString showRecentBlocks = QStringLiteral("showRecentBlocks");
inline const QString betaUpdates = QStringLiteral("betaUpdates");
inline const QString favouriteLocations = QStringLiteral("favouriteLocations");
inline const QString trustedNetworkList = QStringLiteral("trustedNetworkList");
// The older plain list of trusted names: read once to migrate, never written.
inline const QString legacyTrustedNetworks = QStringLiteral("trustedNetworks");

// Per-server keys: the base name followed directly by the server scope's suffix.
inline const QString pinnedDedicatedIPs = QStringLiteral("pinnedDedicatedIPs");
inline const QString recents = QStringLiteral("recents");
inline const QString lastTarget = QStringLiteral("lastTarget");

} // namespace corvane::PreferenceKeys
