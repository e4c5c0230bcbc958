// The development service under load: a hundred requests at once over a hundred keep-alive
// connections on loopback, each the location catalogue that every application start reads.
// Reports requests per second; any answer but 200 fails the run.
#include "DevServiceProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

// Also the number of connections, as each carries one request a round; the item count and the rate
// are multiplied by it.
constexpr int concurrentRequests = 100;

// QCoreApplication keeps references to argc and argv, so these are static and live as long as it
// does. Later calls return the same application.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_dev_service";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// One keep-alive connection that sends a request and reads its answer by its Content-Length.
class Connection {
public:
    // Blocks for up to five seconds while connecting; the caller checks connected() afterwards.
    // The handler captures this, so the object must keep its address, which is why the benchmark
    // holds it through a unique_ptr.
    Connection(quint16 port, const QByteArray& request) : m_request(request) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { read(); });
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The pointers lead to the caller's variables and must stay valid until the answer has been
    // read, since read() writes through them.
    void send(int* outstanding, int* failures, QEventLoop* loop) {
        m_outstanding = outstanding;
        m_failures = failures;
        m_loop = loop;
        m_socket.write(m_request);
    }

private:
    // An answer may come in several pieces: each call adds to the buffer and returns early until
    // the headers, and then the whole body, are there.
    void read() {
        m_buffer += m_socket.readAll();
        const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Header names may come in any case, so the search is done on a lower-case copy.
        const QByteArray head = m_buffer.left(headerEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype lineEnd = head.indexOf("\r\n", at);
        // The name and its colon take 15 characters. For "http/1.1 200 ok", a line break and
        // "content-length: 42", at is 17, no line end follows and the head's size is 35, so the 3
        // characters " 42" are cut out and give 42. Without the header the length counts as 0.
        const qsizetype length =
            at < 0
                ? 0
                : head.mid(at + 15, (lineEnd < 0 ? head.size() : lineEnd) - at - 15).trimmed().toLongLong();
        // The 4 is the blank line after the headers: with headerEnd 35 and length 42, the answer
        // is complete at 81 bytes.
        if (m_buffer.size() < headerEnd + 4 + length)
            return;
        if (!m_buffer.startsWith("HTTP/1.1 200"))
            ++*m_failures;
        // Only this answer is taken off, which leaves the buffer ready for the next round on the
        // same connection.
        m_buffer.remove(0, headerEnd + 4 + length);
        // The last of the round's answers ends the wait. The sockets' handlers run on the thread
        // that turns the loop, so a plain int is enough.
        if (--*m_outstanding == 0)
            m_loop->quit();
    }

    QTcpSocket m_socket;
    QByteArray m_request;
    QByteArray m_buffer;
    int* m_outstanding = nullptr;
    int* m_failures = nullptr;
    QEventLoop* m_loop = nullptr;
};

void BM_DevServiceConcurrentRequests(benchmark::State& state) {
    application();
    QProcess service;
    const QUrl base = corvane::bench::startDevService(service);
    if (!base.isValid()) {
        state.SkipWithError("the development service didn't start");
        return;
    }
    const QByteArray request = "GET " + base.path().toLatin1() +
                               "/locations HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n\r\n";
    // Connecting happens before the timed loop, so the rounds measure requests alone.
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < concurrentRequests; ++i) {
        connections.push_back(std::make_unique<Connection>(quint16(base.port()), request));
        if (!connections.back()->connected()) {
            state.SkipWithError("a connection to the service failed");
            return;
        }
    }

    int failures = 0;
    for (auto _ : state) {
        int outstanding = concurrentRequests;
        QEventLoop loop;
        // Caps a round at 30 seconds. The loop is the timer's context, so a timer left over from a
        // finished round can't fire into a later one.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        for (auto& connection : connections)
            connection->send(&outstanding, &failures, &loop);
        loop.exec();
        if (outstanding != 0) {
            state.SkipWithError("requests went unanswered");
            break;
        }
    }
    // An answer other than 200 still counts as answered, so it ends its round normally and shows
    // up only here.
    if (failures > 0)
        state.SkipWithError("the service answered a request with an error");
    state.SetItemsProcessed(state.iterations() * concurrentRequests);
    state.counters["requests_per_second"] =
        benchmark::Counter(double(state.iterations() * concurrentRequests), benchmark::Counter::kIsRate);
    connections.clear();
    service.kill();
    service.waitForFinished(10000);
}
// The service works in a process of its own, so the rate has to be taken over wall time rather
// than this process's CPU time.
BENCHMARK(BM_DevServiceConcurrentRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
