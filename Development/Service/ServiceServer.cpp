#include "ServiceServer.h"

#include "OperationRoutes.h"

#include "Facade/Middlewares/OperationSets.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTcpSocket>

namespace corvane::development {

ServiceServer::ServiceServer(AccountState& account, HandlerTable handlers, QObject* parent)
    : QAbstractHttpServer(parent), m_account(account), m_handlers(std::move(handlers)) {}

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
    const QString prefix = basePath() + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return problemReply(404, QStringLiteral("not_found"), QStringLiteral("No such address."));
    const QString below = path.mid(basePath().size());
    const QString bearer =
        authorization.startsWith("Bearer ") ? QString::fromLatin1(authorization.mid(7)) : QString();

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

    if (const auto failure = m_failures.constFind(int(route->operation)); failure != m_failures.constEnd())
        return problemReply(*failure, problemTypeFor(*failure),
                            QStringLiteral("Failing on request: ") + identifier);

    const Handler* handler = m_handlers.find(route->operation);
    if (!handler)
        return problemReply(501, QStringLiteral("not_implemented"),
                            QStringLiteral("The development service does not implement ") + identifier +
                                QLatin1Char('.'));
    try {
        return (*handler)(m_account, Call{route->operation, route->pathParameters, query, body, bearer});
    } catch (const Problem& problem) {
        return problemReply(problem.status, problem.type, problem.title);
    } catch (const std::exception&) {
        return problemReply(500, QStringLiteral("internal_error"), QStringLiteral("The request failed."));
    }
}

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
    const char* methodName =
        QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    QByteArray authorization;
    for (const auto& [name, value] : request.headers())
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            authorization = value;
    const Reply reply = answer(QByteArray(methodName ? methodName : "").toUpper(), request.url().path(),
                               request.query(), request.body(), authorization);

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    return true;
}

void ServiceServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

} // namespace corvane::development
