/*
 * Turns each HTTP request into one reply over the shared account. handleRequest takes the method,
 * path and Authorization header out of the request, asks delayOf how long to wait, and calls
 * answer at once or from a timer. answer goes through its checks in a fixed order: address, usage
 * report, route, sign-in, requested failure, handler. The first check that settles the matter
 * gives the reply, which send then writes out. The failures and delays can change between
 * requests, so each request looks them up anew.
 */
#include "ServiceServer.h"

#include "OperationRoutes.h"

#include "Facade/Middlewares/OperationSets.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace corvane::development {

namespace {

void send(QHttpServerResponder& responder, const Reply& reply) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

} // namespace

// The account is held by reference and must outlive the server.
ServiceServer::ServiceServer(AccountState& account, HandlerTable handlers, QObject* parent)
    : QAbstractHttpServer(parent), m_account(account), m_handlers(std::move(handlers)) {}

// Expiry is judged by the account's clock, not the system's. A token whose expiry equals the
// current time has already run out.
bool ServiceServer::isSignedIn(const QString& accessToken) const {
    if (accessToken.isEmpty())
        return false;
    const QDateTime now = m_account.now();
    for (const SignedInTokens& tokens : m_account.sessions)
        if (tokens.accessToken == accessToken)
            return tokens.accessExpiresAt > now;
    return false;
}

Reply ServiceServer::answer(const QByteArray& method, const QString& path, const QUrlQuery& query,
                            const QByteArray& body, const QByteArray& authorization) {
    // The slash belongs to the prefix, so "/v10/devices" doesn't pass as an address below "/v1".
    // The part cut off later keeps its own slash: "/v1/devices" becomes "/devices".
    const QString prefix = basePath() + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return problemReply(404, QStringLiteral("not_found"), QStringLiteral("No such address."));
    const QString below = path.mid(basePath().size());
    const QString bearer =
        authorization.startsWith("Bearer ") ? QString::fromLatin1(authorization.mid(7)) : QString();

    // Usage reports return before the route lookup, so a failure set for an operation doesn't
    // touch them.
    if (method == "POST" && below == QLatin1String("/dev/simulated-usage")) {
        if (!isSignedIn(bearer))
            return problemReply(401, QStringLiteral("unauthorized"), QStringLiteral("Sign in first."));
        return reportUsage(body);
    }

    const std::optional<Route> route = routeOf(QString::fromLatin1(method), below);
    if (!route)
        return problemReply(404, QStringLiteral("not_found"), QStringLiteral("No such operation."));
    const QString identifier = rawValue(route->operation);
    // Logging out ends whatever session it names, signed in or not.
    const bool needsSignIn = !isPublicOperation(identifier) && !isOptionallySignedOperation(identifier) &&
                             route->operation != api::OperationID::logout;
    if (needsSignIn && !isSignedIn(bearer))
        return problemReply(401, QStringLiteral("unauthorized"), QStringLiteral("Sign in first."));

    // This comes after the sign-in check, so a request without a valid token gets its 401 even
    // from a failing operation, and before the handler, so a failing operation leaves the account
    // unchanged.
    if (const auto failure = m_failures.constFind(int(route->operation)); failure != m_failures.constEnd())
        return problemReply(*failure, problemTypeFor(*failure),
                            QStringLiteral("Failing on request: ") + identifier);

    const Handler* handler = m_handlers.find(route->operation);
    if (!handler)
        return problemReply(501, QStringLiteral("not_implemented"),
                            QStringLiteral("The development service does not implement ") + identifier +
                                QLatin1Char('.'));
    // Handlers refuse by throwing a Problem, which becomes the reply. The text of other standard
    // exceptions stays out of the reply.
    try {
        return (*handler)(m_account, Call{route->operation, route->pathParameters, query, body, bearer});
    } catch (const Problem& problem) {
        return problemReply(problem.status, problem.type, problem.title);
    } catch (const std::exception&) {
        return problemReply(500, QStringLiteral("internal_error"), QStringLiteral("The request failed."));
    }
}

// Totals of 100, 250 and 250 for one connection add 100, 150 and 0. A smaller total adds nothing
// and leaves the remembered one in place. A body that isn't a JSON object reads as total 0, so it
// changes nothing and still gets 204.
Reply ServiceServer::reportUsage(const QByteArray& body) {
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QString connection = object.value(QStringLiteral("connectionId")).toString();
    const qint64 total = object.value(QStringLiteral("totalBytes")).toInteger();
    // Reports carry a connection's running total; only the growth is used.
    const qint64 before = m_reportedUsage.value(connection);
    if (total > before) {
        m_account.allowance.usedBytes += total - before;
        m_account.allowance.exhausted = m_account.allowance.usedBytes >= m_account.allowance.limitBytes;
        m_reportedUsage.insert(connection, total);
    }
    return {204, {}, {}};
}

bool ServiceServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The enum's key is spelled like "Get"; upper case gives the "GET" form that answer compares
    // with. A value without a key becomes an empty method.
    const char* methodName =
        QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    const QByteArray method = QByteArray(methodName ? methodName : "").toUpper();
    const QString path = request.url().path();
    QByteArray authorization;
    for (const auto& [name, value] : request.headers())
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            authorization = value;

    // The delay is fixed on arrival, but sign-in and failures are checked when the answer is made.
    // A recover during the wait therefore changes the answer, not the wait.
    const std::chrono::milliseconds delay = delayOf(method, path);
    if (delay <= std::chrono::milliseconds(0)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        send(responder, answer(method, path, request.query(), request.body(), authorization));
        return true;
    }
    // The request is served when its delay has passed, as a slow service would; a client that
    // gave up and closed the connection meanwhile gets nothing.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // The lambda holds copies because the request is only referenced here and the timer fires
    // after this call has returned. The QPointer turns null if the socket is deleted meanwhile.
    QTimer::singleShot(delay, this,
                       [this, responder, peer = QPointer<QTcpSocket>(socket), method, path,
                        query = request.query(), body = request.body(), authorization] {
                           // The answer is made before the peer is checked, so the request takes
                           // effect on the account even when its client has gone.
                           const Reply reply = answer(method, path, query, body, authorization);
                           if (peer && peer->state() == QAbstractSocket::ConnectedState)
                               send(*responder, reply);
                       });
    return true;
}

// An operation's own delay wins even when it is shorter: with 400 ms for all and 0 for one, that
// one is answered at once.
std::chrono::milliseconds ServiceServer::delayOf(const QByteArray& method, const QString& path) const {
    if (m_delays.isEmpty() || !path.startsWith(basePath()))
        return m_delay;
    const std::optional<Route> route = routeOf(QString::fromLatin1(method), path.mid(basePath().size()));
    return route ? m_delays.value(int(route->operation), m_delay) : m_delay;
}

// Qt calls this when handleRequest returns false, which it doesn't do on either of its paths.
void ServiceServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

} // namespace corvane::development
