/*
 * Sends requests through a Qt access manager and hands back the response head with a body that is
 * read as a stream, or writes the body into a device. Both ways go through start, which checks for
 * cancellation, builds the URL and the Qt request, sends it and waits for the head. From then on a
 * ReplyExchange owns the reply and supplies the body in chunks. The coroutines are static and take
 * the manager and settings by value, so a running call doesn't depend on the transport object
 * staying alive.
 */
#include "HTTP/NetworkTransport.h"

#include "HTTP/ReplyExchange.h"

#include <QHash>
#include <QNetworkRequest>

namespace corvane::platform::http {

NetworkTransport::NetworkTransport(NetworkTransportSettings settings,
                                   std::shared_ptr<QNetworkAccessManager> manager)
    : m_settings(std::move(settings)),
      m_manager(manager ? std::move(manager) : std::make_shared<QNetworkAccessManager>()) {}

// Only the limit on time without progress changes. The deadline is copied as it was, so it still
// ends an exchange that has a longer time-out.
std::shared_ptr<NetworkTransport> NetworkTransport::withTimeout(std::chrono::milliseconds timeout) const {
    NetworkTransportSettings settings = m_settings;
    settings.timeout = timeout;
    return std::make_shared<NetworkTransport>(std::move(settings), m_manager);
}

// Joins the parts in their percent-encoded form, so an escape such as %20 in the path is neither
// decoded nor encoded twice. A query or fragment of the base URL is dropped.
QUrl requestURL(const QUrl& baseURL, const Request& request) {
    QByteArray origin;
    if (request.scheme || request.authority)
        origin = (request.scheme.value_or(baseURL.scheme()) + QStringLiteral("://") +
                  request.authority.value_or(baseURL.authority(QUrl::FullyEncoded)))
                     .toUtf8();
    else
        origin = baseURL.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // When both sides have a slash, one is dropped: base path "/api/" with "/me?x=1" gives
    // "/api/me?x=1".
    QByteArray basePath = baseURL.path(QUrl::FullyEncoded).toUtf8();
    if (basePath.endsWith('/') && request.path.startsWith(QLatin1Char('/')))
        basePath.chop(1);
    // Strict parsing makes a malformed address an invalid URL instead of having Qt repair it;
    // makeNetworkRequest then refuses it.
    return QUrl::fromEncoded(origin + basePath + request.path.toUtf8(), QUrl::StrictMode);
}

namespace {

// The request as Qt sends it, or nothing when it can't go out as it is.
std::optional<QNetworkRequest> makeNetworkRequest(const QUrl& url, const HeaderFields& additional,
                                                  const HeaderFields& own) {
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    QNetworkRequest request(url);
    // These attributes switch off defaults of Qt 6, which would otherwise follow redirects, attach
    // and store cookies, reuse credentials and use a cache set on the manager.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    // Fields of one name travel as one comma-separated field; the request's own replace the
    // additional ones.
    for (const HeaderFields* fields : {&additional, &own}) {
        // Values are gathered first because setRawHeader replaces an earlier value of the same
        // name. That is also why the request's own fields must come second. Accept: a and accept:
        // b in one list go out as Accept: a, b.
        QHash<QString, QStringList> values;
        QStringList order;
        for (const HeaderField& field : fields->fields()) {
            // One bad field, even an additional one, stops the whole request. Line breaks are
            // refused here, so a value can't start another header line, and the Latin-1 conversion
            // below loses nothing.
            if (!HeaderFields::isValidName(field.name) || !HeaderFields::isValidValue(field.value))
                return std::nullopt;
            const QString key = field.name.toLower();
            if (!values.contains(key))
                order.append(field.name);
            values[key].append(field.value);
        }
        for (const QString& name : order)
            request.setRawHeader(name.toLatin1(),
                                 values.value(name.toLower()).join(QStringLiteral(", ")).toLatin1());
    }
    return request;
}

} // namespace

QCoro::Task<ResponseAndBody> NetworkTransport::send(Request request, std::optional<Body> body, QUrl baseURL,
                                                    QString, CancellationToken cancellation) {
    return exchange(m_manager, m_settings, std::move(request), std::move(body), std::move(baseURL),
                    std::move(cancellation));
}

QCoro::Task<std::shared_ptr<ReplyExchange>>
NetworkTransport::start(std::shared_ptr<QNetworkAccessManager> manager, NetworkTransportSettings settings,
                        Request request, std::optional<Body> body, QUrl baseURL,
                        CancellationToken cancellation) {
    // Checked before anything is built, so a call that is already cancelled never reaches the
    // network.
    if (cancellation.isCancelled())
        throw TransportError(TransportError::Kind::cancelled, QStringLiteral("The request was cancelled."));
    const QUrl url = requestURL(baseURL, request);
    const std::optional<QNetworkRequest> networkRequest =
        makeNetworkRequest(url, settings.additionalHeaderFields, request.headerFields);
    if (!networkRequest)
        throw TransportError(
            TransportError::Kind::invalidRequest,
            QStringLiteral("The request can't be sent: its URL or a header field is invalid."));

    QNetworkReply* reply = nullptr;
    if (body) {
        // The body is collected whole before sending, so a failure while reading it leaves no
        // request behind. Cancelling in the meantime is noticed in waitForHead, which then aborts
        // the reply.
        const QByteArray bytes = co_await body->collect();
        reply = manager->sendCustomRequest(*networkRequest, request.method, bytes);
    } else {
        // The cast picks the QIODevice overload, as a bare nullptr would be ambiguous; a null
        // device means no body.
        reply = manager->sendCustomRequest(*networkRequest, request.method, static_cast<QIODevice*>(nullptr));
    }
    // The exchange takes over the reply at once, so if waitForHead throws, its destructor deletes
    // the reply. Its deadline starts here, after the body was collected.
    auto exchange = std::make_shared<ReplyExchange>(manager, reply, settings, std::move(cancellation));
    co_await exchange->waitForHead();
    co_return exchange;
}

QCoro::Task<ResponseAndBody> NetworkTransport::exchange(std::shared_ptr<QNetworkAccessManager> manager,
                                                        NetworkTransportSettings settings, Request request,
                                                        std::optional<Body> body, QUrl baseURL,
                                                        CancellationToken cancellation) {
    QCoro::Task<std::shared_ptr<ReplyExchange>> starting =
        start(std::move(manager), std::move(settings), std::move(request), std::move(body),
              std::move(baseURL), std::move(cancellation));
    const std::shared_ptr<ReplyExchange> exchange = co_await std::move(starting);
    co_return ResponseAndBody{exchange->head(), Body::fromStream(exchange)};
}

QCoro::Task<std::optional<qint64>> NetworkTransport::download(Request request, QIODevice* device,
                                                              qint64 maxBytes,
                                                              CancellationToken cancellation) {
    return downloadInto(m_manager, m_settings, std::move(request), device, maxBytes, std::move(cancellation));
}

QCoro::Task<std::optional<qint64>>
NetworkTransport::downloadInto(std::shared_ptr<QNetworkAccessManager> manager,
                               NetworkTransportSettings settings, Request request, QIODevice* device,
                               qint64 maxBytes, CancellationToken cancellation) {
    // The base URL is empty, so a request without scheme and authority gives a relative URL and
    // fails as invalid. The device is a plain pointer and must stay open and alive until the task
    // ends.
    QCoro::Task<std::shared_ptr<ReplyExchange>> starting =
        start(std::move(manager), std::move(settings), std::move(request), std::nullopt, QUrl(),
              std::move(cancellation));
    const std::shared_ptr<ReplyExchange> exchange = co_await std::move(starting);
    // Leaving here drops the only owner of the exchange, which aborts the reply instead of
    // fetching a body nobody wants.
    if (exchange->head().status != 200)
        co_return std::nullopt;
    qint64 written = 0;
    for (;;) {
        const std::optional<QByteArray> chunk = co_await exchange->next();
        if (!chunk)
            co_return written;
        // Compares with the room left, before writing. With a limit of 10 and 8 written, a chunk
        // of 2 still fits and one of 3 throws, leaving the first 8 bytes in the device.
        if (chunk->size() > maxBytes - written)
            throw BodyTooLongError(maxBytes);
        if (device->write(*chunk) != chunk->size())
            co_return std::nullopt;
        written += chunk->size();
    }
}

} // namespace corvane::platform::http
