#pragma once

// Client of the block-page service inside the tunnel: the list of recently blocked sites and the
// device's opt-in to it. Plain HTTP/1.0 over one TCP connection per request, with a hard time-out
// for the whole exchange; the answer ends when the service closes the connection.

#include "Models/Protection.h"

#include <HTTP/CancellationToken.h>
#include <Network/NetworkInterface.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace corvane {

class BlockPage {
public:
    // The only error the client throws; underlying network and decoding errors are not passed on.
    class Failure : public std::exception {
    public:
        enum class Kind { status, unreachable, malformed };

        static Failure status(qint64 code) { return Failure(Kind::status, code); }
        static Failure unreachable() { return Failure(Kind::unreachable, 0); }
        static Failure malformed() { return Failure(Kind::malformed, 0); }

        Kind kind() const { return m_kind; }
        qint64 statusCode() const { return m_statusCode; } // for `status`; 0 otherwise
        const char* what() const noexcept override;

        // By case and status code.
        bool operator==(const Failure& other) const {
            return m_kind == other.m_kind && m_statusCode == other.m_statusCode;
        }

    private:
        Failure(Kind kind, qint64 statusCode) : m_kind(kind), m_statusCode(statusCode) {}
        Kind m_kind;
        qint64 m_statusCode;
    };

    struct Response {
        qint64 status = 0;
        QByteArray body;
    };

    static inline const QString host = QStringLiteral("10.127.255.9");
    static constexpr quint16 port = 80;
    static inline const QString recentBlocksPath = QStringLiteral("/.well-known/corvanevpn/recent-blocks");
    static inline const QString optInPath = QStringLiteral("/.well-known/corvanevpn/recent-blocks/opt-in");

    static constexpr qsizetype readChunk = 65536;
    static constexpr qsizetype responseLimit = 262144; // reading stops once more has arrived

    // `interface`, when given, is the only one connections may use. `address` and `servicePort`
    // differ from the service's only in tests.
    BlockPage(std::optional<platform::NetworkInterface> interface, double timeoutSeconds,
              QString address = host, quint16 servicePort = port);

    // Newest first. A 404 means the service keeps no list for this device: an empty list.
    QCoro::Task<QList<RecentBlock>> recentBlocks(platform::http::CancellationToken cancellation = {}) const;
    QCoro::Task<void> optIn(platform::http::CancellationToken cancellation = {}) const;
    QCoro::Task<void> optOut(platform::http::CancellationToken cancellation = {}) const;

    // The pieces of one exchange, public for their tests.
    static QByteArray requestBytes(const QByteArray& method, const QString& path, const QString& hostAddress);
    static Response parseResponse(const QByteArray& bytes);               // throws malformed
    static QList<RecentBlock> decodeRecentBlocks(const QByteArray& body); // throws malformed
    static std::optional<QDateTime> parseBlockTime(const QString& text);

private:
    QCoro::Task<Response> request(QByteArray method, QString path,
                                  platform::http::CancellationToken cancellation) const;
    QCoro::Task<void> requestAccepting2xx(QByteArray method,
                                          platform::http::CancellationToken cancellation) const;

    std::optional<platform::NetworkInterface> m_interface;
    double m_timeoutSeconds;
    QString m_address;
    quint16 m_port;
};

} // namespace corvane
