#pragma once

#include "TunnelProvider/ExtensionLink.h"
#include "TunnelProvider/TunnelProviderError.h"
#include "TunnelProvider/TunnelProviderProtocol.h"
#include "TunnelProvider/VPNStatus.h"

#include <QByteArray>
#include <QObject>
#include <QUuid>
#include <QVariantMap>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace corvane::platform {

// The connection of one saved configuration to its tunnel extension. Its status follows what the
// extension reports over the link; an extension that goes away reads as disconnected, with the
// reason as the last disconnect error. Lives on the main thread for the process's lifetime.
class VPNConnection : public QObject {
    Q_OBJECT
public:
    // How long each kind of call may take before it fails.
    struct Deadlines {
        std::chrono::milliseconds start{10000};
        std::chrono::milliseconds stop{10000};
        std::chrono::milliseconds message{5000};
    };
    static Deadlines deadlines();
    static void setDeadlines(Deadlines deadlines);

    // The one connection of a configuration.
    static VPNConnection* forConfiguration(const QUuid& identifier, const QString& extensionID);

    VPNStatus status() const { return m_status; }
    // Why the tunnel last went down; none after a requested stop.
    std::optional<TunnelProviderError> lastDisconnectError() const { return m_lastError; }
    // How many times the status changed; each change notice carries its number.
    quint64 statusChangeCount() const { return m_changes; }

    // The configuration handed to the extension with the next start.
    void setSavedProtocol(const TunnelProviderProtocol& protocol);

    // Asks the extension to bring the tunnel up with the options (property-list values). Throws
    // TunnelProviderError when the extension can't be reached, refuses or misses the deadline;
    // a tunnel that fails later goes to disconnected with its error.
    QCoro::Task<void> startVPNTunnel(QVariantMap options);
    // Asks the extension to take the tunnel down; the status follows. Never fails.
    void stopVPNTunnel();
    // The extension's reply, absent when it answered with nothing. Throws TunnelProviderError.
    QCoro::Task<std::optional<QByteArray>> sendProviderMessage(QByteArray message);
    // Reads the status of an extension that runs already.
    QCoro::Task<void> refresh();

Q_SIGNALS:
    void statusChanged();

private:
    VPNConnection(QString extensionID, std::optional<QString> socketPath);

    void setStatus(VPNStatus status);
    void onEvent(const QJsonObject& event);
    void onLinkClosed();
    QCoro::Task<void> sendStop();

    QString m_extensionID;
    ExtensionLink* m_link = nullptr; // none for an identifier that names no socket
    VPNStatus m_status;
    std::optional<TunnelProviderError> m_lastError;
    TunnelProviderProtocol m_protocol;
    QByteArray m_protocolJson; // m_protocol as the start request carries it; empty until needed
    quint64 m_events = 0;      // status reports read so far
    quint64 m_changes = 0;     // status changes so far
};

} // namespace corvane::platform
