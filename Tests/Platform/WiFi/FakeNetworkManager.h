#pragma once

#include <QDBusObjectPath>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace corvane::test {

// A NetworkManager stand-in on the session bus under a name of its own: it answers the property
// calls (Get and GetAll) of the objects it is given, or, when silent, reads them and never answers.
class FakeNetworkManager {
public:
    // Object path -> interface -> properties.
    using Objects = QHash<QString, QHash<QString, QVariantMap>>;

    struct AccessPoint {
        QByteArray ssid;
        QString hwAddress; // left out when empty
        quint32 flags = 0;
        quint32 wpaFlags = 0;
        quint32 rsnFlags = 0;
        bool reportsSecurity = true; // false leaves the three flags out
    };

    // A primary Wi-Fi connection whose device is associated with the access point.
    static Objects onWiFi(const AccessPoint& accessPoint);
    // The same objects with the primary connection of another type ("802-3-ethernet").
    static Objects onConnectionOfType(const QString& type, const AccessPoint& accessPoint);
    // NetworkManager up, with no primary connection ("/").
    static Objects withoutConnection();
    // A Wi-Fi device that is not associated with any access point.
    static Objects withoutAccessPoint();

    // Null when the bus refuses the name.
    static std::unique_ptr<FakeNetworkManager> start(Objects objects, bool answers = true);
    ~FakeNetworkManager();

    QString service() const { return m_service; }
    // The calls received so far, as "member path".
    QStringList calls() const;

private:
    FakeNetworkManager() = default;

    QString m_service;
    QString m_connectionName;
    std::shared_ptr<struct FakeNetworkManagerState> m_state;
    std::unique_ptr<class FakeNetworkManagerObject> m_object;
};

} // namespace corvane::test
