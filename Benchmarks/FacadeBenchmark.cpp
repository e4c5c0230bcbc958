// A facade call (serializer, the three middlewares with a valid token, the Qt Network transport,
// the response reader and the conversion to domain records) must cost little more than a bare
// GET of the same body from the same local server: the target is 1.3 times the bare request.
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include "../Tests/Core/Facade/FacadeTestOperations.h"
#include "../Tests/Support/AwaitTask.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

using namespace corvane;

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_facade";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A keep-alive HTTP/1.1 server answering every request with one JSON body.
class BodyServer : public QObject {
public:
    explicit BodyServer(QByteArray body) : m_body(std::move(body)) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void answer(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        for (qsizetype end = pending.indexOf("\r\n\r\n"); end >= 0; end = pending.indexOf("\r\n\r\n")) {
            pending.remove(0, end + 4); // GET requests: no body
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        }
    }

    QTcpServer m_server;
    QByteArray m_body;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// The server on a thread of its own, as a real service is in another process.
class ServerThread {
public:
    explicit ServerThread(QByteArray body) {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server = std::make_unique<BodyServer>(body); }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QUrl baseURL() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server->port())); }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<BodyServer> m_server;
};

struct Setup {
    QByteArray body = facadetest::accessDocument().toJson(QJsonDocument::Compact);
    std::unique_ptr<ServerThread> server;

    Setup() {
        application();
        server = std::make_unique<ServerThread>(body);
    }
};

} // namespace

static void BM_FacadeGetAccess(benchmark::State& state) {
    Setup setup;
    auto session = std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(),
                                                  [] { return QDateTime::currentDateTimeUtc(); });
    session->store({QStringLiteral("access"), QDateTime::currentDateTimeUtc().addDays(1)},
                   QStringLiteral("refresh"));
    const CorvaneVPNAPI api(setup.server->baseURL(), session, QStringLiteral("Bench"));
    for (auto _ : state) {
        const Access access = test::await(facadetest::access(api));
        if (access.planName != QLatin1String("Plus"))
            state.SkipWithError("the facade read the wrong access");
        benchmark::DoNotOptimize(access);
    }
}
BENCHMARK(BM_FacadeGetAccess)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_BareGetOfTheSameBody(benchmark::State& state) {
    Setup setup;
    QNetworkAccessManager manager;
    const QUrl url(setup.server->baseURL().toString() + QStringLiteral("/me/access"));
    for (auto _ : state) {
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QByteArray bytes = reply->readAll();
        if (bytes != setup.body)
            state.SkipWithError("the GET read the wrong body");
        benchmark::DoNotOptimize(bytes);
        reply->deleteLater();
    }
}
BENCHMARK(BM_BareGetOfTheSameBody)->Unit(benchmark::kMicrosecond)->UseRealTime();
