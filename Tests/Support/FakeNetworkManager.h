#pragma once

#include <QDBusObjectPath>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace corvane::test {

// A NetworkManager stand-in on the session bus under a name of its own: it answers the property
// calls (Get and GetAll) of the objects it is given, or, when silent, reads them and never answers.
// It can move to another network and announce that with NetworkManager's own signals.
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

    // Joins another Wi-Fi network as NetworkManager does: a new active connection on the Wi-Fi
    // device, associated with `accessPoint`, becomes the primary one; then the manager announces
    // its new state and primary connection.
    void joinWiFi(const AccessPoint& accessPoint);
    // Drops the primary connection and announces it.
    void disconnect();
    // Announces what says nothing about the path: the signal strength of the current access point.
    void announceSignalStrength(quint8 strength);

private:
    FakeNetworkManager() = default;

    void serve(Objects objects);
    void announceManager(quint32 state);

    QString m_service;
    QString m_connectionName;
    int m_joined = 1;
    std::shared_ptr<struct FakeNetworkManagerState> m_state;
    std::unique_ptr<class FakeNetworkManagerObject> m_object;
};

} // namespace corvane::test
