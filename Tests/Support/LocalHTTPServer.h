#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>

namespace corvane::test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct RecordedRequest {
    QByteArray method; // "GET", "POST" …
    QString path;
    QUrlQuery query;
    HeaderList headers;
    QByteArray body;
    QByteArray target; // path and query exactly as sent, percent-encoding kept

    // The first header of that name, compared without case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

struct ScriptedResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    std::chrono::milliseconds delay{0};

    static ScriptedResponse json(int status, const QJsonDocument& document);
    static ScriptedResponse problem(int status, const QByteArray& type, const QString& detail = {});
};

// A real HTTP server on 127.0.0.1 and a free port. Each test scripts the answer to a method and
// path; every request is recorded. Unscripted requests are answered 404 and recorded too.
class LocalHTTPServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    LocalHTTPServer();
    ~LocalHTTPServer() override;

    quint16 port() const { return m_port; }
    QUrl baseUrl() const;

    // Answers every request of that method and path (query ignored) with the response.
    void on(const QByteArray& method, const QString& path, ScriptedResponse response);
    void on(const QByteArray& method, const QString& path, Handler handler);
    // Answers the next requests in turn; the last response repeats.
    void sequence(const QByteArray& method, const QString& path, QList<ScriptedResponse> responses);

    // Closes the connection after each answer, as an HTTP/1.0 server does for a client that reads
    // until the close (the server keeps connections open otherwise, whatever the request's version).
    void setClosesAfterAnswer(bool closes) { m_closesAfterAnswer = closes; }

    // Keeps the answers to requests of that method and path until release(), which sends the
    // kept ones in the order their requests came; later requests are answered at once again.
    void hold(const QByteArray& method, const QString& path);
    void release(const QByteArray& method, const QString& path);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QByteArray& method, const QString& path) const;

Q_SIGNALS:
    void requestReceived(const corvane::test::RecordedRequest& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static QString key(const QByteArray& method, const QString& path);

    quint16 m_port = 0;
    QHash<QString, Handler> m_handlers;
    QList<RecordedRequest> m_requests;
    bool m_closesAfterAnswer = false;
    QHash<QString, QList<std::function<void()>>> m_held;
    QList<std::function<void()>> m_paused;

    friend class AnswersPaused;
};

// While one lives, every local server keeps its answers; they go out in order when the last one
// ends. A picture is taken so: showing a page for it loads again, and no answer may land part way.
class AnswersPaused {
public:
    AnswersPaused();
    ~AnswersPaused();
    AnswersPaused(const AnswersPaused&) = delete;
    AnswersPaused& operator=(const AnswersPaused&) = delete;
};

} // namespace corvane::test
