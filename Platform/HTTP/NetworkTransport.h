#pragma once

#include "HTTP/Transport.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace corvane::platform::http {

struct NetworkTransportSettings {
    // How long an exchange may go without any progress (connecting, sending, the head, each
    // part of the body) before it fails as timed out.
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
    // Sent with every request unless the request sets the field itself ("User-Agent" …).
    HeaderFields additionalHeaderFields;
    // How long a whole exchange may take, from sending to the body's last byte, however steadily
    // it progresses.
    std::chrono::milliseconds deadline = std::chrono::minutes(3);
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

private:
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
