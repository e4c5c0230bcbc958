#pragma once

// The application's end of the link to a tunnel extension: one UNIX stream socket carrying
// frames. A call is a request {"id": n, "call": …} answered by {"reply": n, …}; the extension
// also sends events {"event": …} at any time. The calls: "status" (answered with the extension's
// "bundleVersion" besides the tunnel status), "start" (the saved configuration as the frame's
// payload, the start options in "options"), "stop", "message" (the provider message and its reply
// as MessagePayload carries them), and "quit" (answered, then the extension closes its socket and
// ends). The peer must run as this user. Every call has a
// deadline; a call past it, or a peer that breaks the protocol, ends the link.

#include "TunnelProvider/Frame.h"

#include <QHash>
#include <QJsonObject>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace corvane::platform {

class ExtensionLink : public QObject {
    Q_OBJECT
public:
    // `expectedUid` replaces this process's user only in tests.
    explicit ExtensionLink(QString socketPath, std::optional<uid_t> expectedUid = std::nullopt,
                           QObject* parent = nullptr);
    ~ExtensionLink() override;

    bool isOpen() const { return m_open; }
    // Connects when not yet open. Throws TunnelProviderError (notRunning, peerRefused, timedOut).
    QCoro::Task<void> open(std::chrono::milliseconds deadline);
    // Sends the request (with the payload, when given) with a fresh id and returns the reply.
    // Throws TunnelProviderError: the kinds of open(), timedOut, linkClosed, malformed, or refused
    // with the reply's "error".
    QCoro::Task<ReceivedFrame> call(QJsonObject request, std::chrono::milliseconds deadline,
                                    QByteArray payload = {});
    // Ends the link; pending calls fail with linkClosed.
    void close();

Q_SIGNALS:
    void event(const QJsonObject& event);
    // The link ended, by close(), the peer, or a protocol error.
    void closed();
    void openingFinished();

private:
    class PendingCall;

    void onReadyRead();
    void failAll();

    QString m_socketPath;
    std::optional<uid_t> m_expectedUid;
    QLocalSocket* m_socket = nullptr;
    FrameReader m_reader;
    bool m_open = false;
    bool m_opening = false;
    qint64 m_nextID = 1;
    QHash<qint64, QPointer<PendingCall>> m_pending;
};

} // namespace corvane::platform
