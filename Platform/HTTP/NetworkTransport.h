#pragma once

#include "HTTP/Transport.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>
#include <optional>

class QIODevice;

namespace corvane::platform::http {

class ReplyExchange;

// A body that keeps coming, only too slowly to be worth waiting for: fewer than `bytes` in a
// `window` of time fails the exchange as timed out.
struct MinimumThroughput {
    qint64 bytes = 0;
    std::chrono::milliseconds window{0};
};

struct NetworkTransportSettings {
    // How long an exchange may go without any progress (connecting, sending, the head, each
    // part of the body) before it fails as timed out.
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
    // Sent with every request unless the request sets the field itself ("User-Agent" …).
    HeaderFields additionalHeaderFields;
    // How long a whole exchange may take, from sending to the body's last byte, however steadily
    // it progresses; none for a download as long as it keeps the minimum throughput.
    std::optional<std::chrono::milliseconds> deadline = std::chrono::minutes(3);
    std::optional<MinimumThroughput> minimumThroughput;
};

// The transport over Qt Network. Requests go out as they are: redirects are handed back, not
// followed; no cookies are sent or kept, no credentials are cached and nothing is cached on disk.
// One access manager serves every call for the life of the transport; calls run on its thread.
class NetworkTransport : public Transport {
public:
    explicit NetworkTransport(NetworkTransportSettings settings = {},
                              std::shared_ptr<QNetworkAccessManager> manager = nullptr);

    const NetworkTransportSettings& settings() const { return m_settings; }
    // The same transport (its access manager and header fields) with another time-out.
    std::shared_ptr<NetworkTransport> withTimeout(std::chrono::milliseconds timeout) const;

    QCoro::Task<ResponseAndBody> send(Request request, std::optional<Body> body, QUrl baseURL,
                                      QString operationID, CancellationToken cancellation) override;

    // Sends the request (a full address: scheme and authority set) and writes a 200 answer's body
    // into the device as it arrives, never holding it whole; answers the body's length, or nothing
    // for another status or when the device took less than it was given. Fails as send() does, and
    // with BodyTooLongError once more than `maxBytes` arrived.
    QCoro::Task<std::optional<qint64>> download(Request request, QIODevice* device, qint64 maxBytes,
                                                CancellationToken cancellation = {});

private:
    static QCoro::Task<std::shared_ptr<ReplyExchange>> start(std::shared_ptr<QNetworkAccessManager> manager,
                                                             NetworkTransportSettings settings,
                                                             Request request, std::optional<Body> body,
                                                             QUrl baseURL, CancellationToken cancellation);
    static QCoro::Task<std::optional<qint64>> downloadInto(std::shared_ptr<QNetworkAccessManager> manager,
                                                           NetworkTransportSettings settings, Request request,
                                                           QIODevice* device, qint64 maxBytes,
                                                           CancellationToken cancellation);
    static QCoro::Task<ResponseAndBody> exchange(std::shared_ptr<QNetworkAccessManager> manager,
                                                 NetworkTransportSettings settings, Request request,
                                                 std::optional<Body> body, QUrl baseURL,
                                                 CancellationToken cancellation);

    NetworkTransportSettings m_settings;
    std::shared_ptr<QNetworkAccessManager> m_manager;
};

// The URL a request goes to: the base URL with the request's path appended to its path (one
// slash between them) and the request's query as its query. Invalid when the result is.
QUrl requestURL(const QUrl& baseURL, const Request& request);

} // namespace corvane::platform::http
