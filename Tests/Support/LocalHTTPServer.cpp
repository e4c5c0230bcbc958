/*
 * Runs a scripted HTTP server inside the test process. A request is recorded and signalled first,
 * then looked up by method and path, and its answer is computed at once and wrapped in a closure
 * that writes it. That closure is run immediately, after a delay, or kept in a list: per key while
 * the key is held, per server while answers are paused. The list of live servers and the pause
 * count are shared by the whole process, so one AnswersPaused reaches each server.
 */
#include "LocalHTTPServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <utility>

namespace corvane::test {

QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

ScriptedResponse ScriptedResponse::json(int status, const QJsonDocument& document) {
    return {status, {{"Content-Type", "application/json"}}, document.toJson(QJsonDocument::Compact), {}};
}

ScriptedResponse ScriptedResponse::problem(int status, const QByteArray& type, const QString& detail) {
    // The title is required of a problem document: without one the client reads the answer as a
    // bare HTTP failure.
    QJsonObject body{{QStringLiteral("type"), QString::fromUtf8(type)},
                     {QStringLiteral("title"), QString::fromUtf8(type)},
                     {QStringLiteral("status"), status}};
    if (!detail.isEmpty())
        body.insert(QStringLiteral("detail"), detail);
    return {status,
            {{"Content-Type", "application/problem+json"}},
            QJsonDocument(body).toJson(QJsonDocument::Compact),
            {}};
}

namespace {
QList<LocalHTTPServer*> liveServers;
int pauses = 0;
} // namespace

LocalHTTPServer::LocalHTTPServer() {
    m_port = listen(QHostAddress::LocalHost, 0);
    // listen() returns the port it bound, with 0 meaning failure. Throwing here keeps the server
    // out of liveServers, since the destructor that removes it would not run.
    if (m_port == 0)
        throw std::runtime_error("LocalHTTPServer couldn't listen on 127.0.0.1");
    liveServers.append(this);
}

LocalHTTPServer::~LocalHTTPServer() {
    liveServers.removeOne(this);
}

AnswersPaused::AnswersPaused() {
    ++pauses;
}

AnswersPaused::~AnswersPaused() {
    // Pauses nest: with two alive, the first to end brings the count from 2 to 1 and sends
    // nothing.
    if (--pauses > 0)
        return;
    // The copied list and the emptied m_paused keep both loops valid if sending changes either.
    // Order holds within one server; between servers it follows their creation.
    for (LocalHTTPServer* server : QList(liveServers))
        for (const auto& send : std::exchange(server->m_paused, {}))
            send();
}

QUrl LocalHTTPServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

// The method is upper-cased and the path kept as is, so "get" and "/a" give "GET /a".
QString LocalHTTPServer::key(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

void LocalHTTPServer::on(const QByteArray& method, const QString& path, ScriptedResponse response) {
    m_handlers.insert(key(method, path), [response](const RecordedRequest&) { return response; });
}

void LocalHTTPServer::on(const QByteArray& method, const QString& path, Handler handler) {
    m_handlers.insert(key(method, path), std::move(handler));
}

void LocalHTTPServer::sequence(const QByteArray& method, const QString& path,
                               QList<ScriptedResponse> responses) {
    // The handler is copyable and its call operator const, so the queue is shared: copies advance
    // the same position. Responses A, B answer three requests as A, B, B.
    auto queue = std::make_shared<QList<ScriptedResponse>>(std::move(responses));
    m_handlers.insert(key(method, path), [queue](const RecordedRequest&) {
        if (queue->isEmpty())
            return ScriptedResponse{500, {}, "no scripted response", {}};
        return queue->size() > 1 ? queue->takeFirst() : queue->first();
    });
}

QList<RecordedRequest> LocalHTTPServer::requests(const QByteArray& method, const QString& path) const {
    QList<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.method == method.toUpper() && r.path == path)
            out.append(r);
    return out;
}

bool LocalHTTPServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // valueToKey() gives null for a value without a name, which is then recorded as "UNKNOWN".
    const char* methodName =
        QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    RecordedRequest recorded{QByteArray(methodName ? methodName : "UNKNOWN").toUpper(),
                             request.url().path(),
                             request.query(),
                             request.headers(),
                             request.body(),
                             request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)};
    m_requests.append(recorded);
    // Emitted before the lookup, so a directly connected slot can still script the answer to this
    // very request.
    Q_EMIT requestReceived(recorded);

    const auto it = m_handlers.constFind(key(recorded.method, recorded.path));
    ScriptedResponse response =
        it != m_handlers.constEnd()
            ? (*it)(recorded)
            : ScriptedResponse::problem(404, "not_found", QStringLiteral("unscripted"));

    // A responder can only be moved, while std::function needs a copyable closure, hence the
    // shared pointer.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // The client may be gone by the time a kept or delayed answer is sent; the pointer is then
    // null and nothing is written.
    QPointer<QTcpSocket> alive(socket);
    auto send = [responder, response, alive, closes = m_closesAfterAnswer] {
        if (!alive)
            return;
        responder->writeStatusLine(QHttpServerResponder::StatusCode(response.status));
        for (const auto& [name, value] : response.headers)
            responder->writeHeader(name, value);
        // The length tells the client where the body ends on a connection that stays open.
        responder->writeHeader("Content-Length", QByteArray::number(response.body.size()));
        responder->writeBody(response.body);
        if (closes)
            alive->disconnectFromHost();
    };
    // A hold goes before a pause, and both before the delay: a held or paused answer with a 50 ms
    // delay is sent without it once let go.
    if (const auto held = m_held.find(key(recorded.method, recorded.path)); held != m_held.end())
        held->append(send);
    else if (pauses > 0)
        m_paused.append(send);
    else if (response.delay.count() > 0)
        QTimer::singleShot(response.delay, this, send);
    else
        send();
    // True even for an unscripted request, which already has its 404, so missingHandler() is not
    // reached.
    return true;
}

void LocalHTTPServer::hold(const QByteArray& method, const QString& path) {
    // The empty list is itself the mark that the key is held.
    m_held.insert(key(method, path), {});
}

void LocalHTTPServer::release(const QByteArray& method, const QString& path) {
    // Taking the key out first ends the hold before the answers go. Without a hold the list is
    // empty and nothing is sent; a pause doesn't stop these answers.
    const QList<std::function<void()>> kept = m_held.take(key(method, path));
    for (const auto& send : kept)
        send();
}

void LocalHTTPServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

} // namespace corvane::test
