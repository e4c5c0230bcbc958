#include "TunnelProvider/VPNConnection.h"

#include "Tasks/Launch.h"
#include "TunnelProvider/ExtensionSocket.h"
#include "TunnelProvider/MessagePayload.h"
#include "TunnelProvider/PropertyListJson.h"
#include "TunnelProvider/TunnelNotifications.h"

#include <QHash>
#include <QJsonDocument>
#include <QPointer>

namespace corvane::platform {

namespace {

VPNConnection::Deadlines& currentDeadlines() {
    static VPNConnection::Deadlines deadlines;
    return deadlines;
}

const QString kStatus = QStringLiteral("status");

} // namespace

VPNConnection::Deadlines VPNConnection::deadlines() {
    return currentDeadlines();
}

void VPNConnection::setDeadlines(Deadlines deadlines) {
    currentDeadlines() = deadlines;
}

VPNConnection* VPNConnection::forConfiguration(const QUuid& identifier, const QString& extensionID) {
    // Kept for the process's life, like the system's own connection objects.
    static auto* connections = new QHash<QPair<QUuid, QString>, VPNConnection*>();
    const auto key = qMakePair(identifier, extensionID);
    if (VPNConnection* existing = connections->value(key))
        return existing;
    auto* connection = new VPNConnection(extensionID, ExtensionSocket::path(extensionID));
    connections->insert(key, connection);
    launch(connection->refresh());
    return connection;
}

VPNConnection::VPNConnection(QString extensionID, std::optional<QString> socketPath)
    : m_extensionID(std::move(extensionID)),
      m_status(socketPath ? VPNStatus::disconnected : VPNStatus::invalid) {
    if (socketPath) {
        m_link = new ExtensionLink(*socketPath, std::nullopt, this);
        connect(m_link, &ExtensionLink::event, this, &VPNConnection::onEvent);
        connect(m_link, &ExtensionLink::closed, this, &VPNConnection::onLinkClosed);
    }
}

void VPNConnection::setStatus(VPNStatus status) {
    if (status == m_status)
        return;
    m_status = status;
    ++m_changes;
    Q_EMIT statusChanged();
    TunnelNotifications::shared().postStatusChange(this, status, m_changes);
}

void VPNConnection::setSavedProtocol(const TunnelProviderProtocol& protocol) {
    // Every start saves the configuration again, mostly unchanged: it is encoded once per change.
    if (protocol == m_protocol && !m_protocolJson.isEmpty())
        return;
    m_protocol = protocol;
    m_protocolJson.clear();
}

QCoro::Task<void> VPNConnection::startVPNTunnel(QVariantMap options) {
    if (!m_link)
        throw TunnelProviderError(TunnelProviderError::Kind::notRunning,
                                  QStringLiteral("The tunnel extension is not running."));
    const auto optionsJson = PropertyListJson::toJson(options);
    // The configuration rides as the payload, encoded once per change.
    if (m_protocolJson.isEmpty())
        m_protocolJson = QJsonDocument(toJson(m_protocol)).toJson(QJsonDocument::Compact);
    QJsonObject request{
        {QStringLiteral("call"), QStringLiteral("start")},
        {QStringLiteral("options"), optionsJson ? *optionsJson : QJsonValue(QJsonObject())},
    };
    // The status follows the extension's own reports, which arrive in order on the link; a
    // guess made here could be overtaken by the answer to an earlier status request.
    QPointer<VPNConnection> self(this);
    try {
        // The extension reports each step as an event; the reply's status may be older than those
        // already read, as the caller resumes after the link has read on.
        co_await m_link->call(std::move(request), deadlines().start, m_protocolJson);
    } catch (const TunnelProviderError&) {
        if (self && isUnderway(m_status) && m_status != VPNStatus::disconnecting)
            setStatus(VPNStatus::disconnected);
        throw;
    }
}

void VPNConnection::stopVPNTunnel() {
    if (!m_link || !m_link->isOpen()) {
        if (m_status != VPNStatus::invalid)
            setStatus(VPNStatus::disconnected);
        return;
    }
    if (m_status != VPNStatus::disconnected)
        setStatus(VPNStatus::disconnecting);
    launch(sendStop());
}

QCoro::Task<void> VPNConnection::sendStop() {
    QPointer<VPNConnection> self(this);
    // Built before the co_await: GCC 12 mishandles braced lists inside one.
    QJsonObject request{{QStringLiteral("call"), QStringLiteral("stop")}};
    try {
        co_await m_link->call(std::move(request), deadlines().stop);
    } catch (const TunnelProviderError&) {
        // A stop that the extension doesn't confirm still ends the tunnel for us.
        if (self) {
            m_lastError.reset();
            setStatus(VPNStatus::disconnected);
        }
    }
}

QCoro::Task<std::optional<QByteArray>> VPNConnection::sendProviderMessage(QByteArray message) {
    if (!m_link)
        throw TunnelProviderError(TunnelProviderError::Kind::notRunning,
                                  QStringLiteral("The tunnel extension is not running."));
    QJsonObject request{{QStringLiteral("call"), QStringLiteral("message")}};
    QByteArray payload = MessagePayload::attach(request, message);
    const ReceivedFrame reply =
        co_await m_link->call(std::move(request), deadlines().message, std::move(payload));
    try {
        co_return MessagePayload::read(reply);
    } catch (const FrameError&) {
        throw TunnelProviderError(TunnelProviderError::Kind::malformed,
                                  QStringLiteral("The tunnel extension sent a malformed answer."));
    }
}

QCoro::Task<void> VPNConnection::refresh() {
    if (!m_link)
        co_return;
    QPointer<VPNConnection> self(this);
    QJsonObject request{{QStringLiteral("call"), kStatus}};
    const quint64 eventsBefore = m_events;
    try {
        const ReceivedFrame reply = co_await m_link->call(std::move(request), deadlines().message);
        // Only a reply that no event overtook tells the current status.
        if (self && m_events == eventsBefore)
            onEvent(reply.object);
    } catch (const TunnelProviderError& error) {
        // Not running is the usual answer before the first start.
        if (error.kind() != TunnelProviderError::Kind::notRunning)
            throw;
    }
}

void VPNConnection::onEvent(const QJsonObject& event) {
    ++m_events;
    const auto status = vpnStatusFromText(event.value(kStatus).toString());
    if (!status || *status == VPNStatus::invalid)
        return;
    if (*status == VPNStatus::disconnected) {
        const QJsonValue error = event.value(QStringLiteral("error"));
        if (error.isString())
            m_lastError = TunnelProviderError(TunnelProviderError::Kind::refused, error.toString());
        else
            m_lastError.reset();
    }
    setStatus(*status);
}

void VPNConnection::onLinkClosed() {
    if (!isUnderway(m_status))
        return;
    if (m_status != VPNStatus::disconnecting)
        m_lastError = TunnelProviderError(TunnelProviderError::Kind::stoppedUnexpectedly,
                                          QStringLiteral("The tunnel extension stopped unexpectedly."));
    else
        m_lastError.reset();
    setStatus(VPNStatus::disconnected);
}

} // namespace corvane::platform
