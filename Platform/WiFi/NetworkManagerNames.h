#pragma once

#include <QString>

// NetworkManager's D-Bus names, for its clients here and the fake that stands in for it.
namespace corvane::platform::networkmanager {

inline const QString rootPath = QStringLiteral("/org/freedesktop/NetworkManager");
inline const QString manager = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString device = QStringLiteral("org.freedesktop.NetworkManager.Device");
inline const QString activeConnection = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
inline const QString wirelessDevice = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
inline const QString accessPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
inline const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace corvane::platform::networkmanager
