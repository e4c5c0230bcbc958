// From start to the connected status against the development extension, a status request and a
// call through the application's link, each compared with a raw round trip of the same frame to
// the same process over a UNIX socket of its own: the bytes written and the answer read with
// plain system calls, no framing, JSON or event loop of ours (ratio_to_raw). On a busy machine
// compare them with --benchmark_enable_random_interleaving=true, so that the load of the moment
// falls on all of them alike.
#include "Tunnel/ProviderManagerDriver.h"

#include "../Tests/Support/AwaitTask.h"
#include "StandInPaths/StandInPaths.h"

#include <TunnelProvider/ExtensionLink.h>
#include <TunnelProvider/ExtensionSocket.h>
#include <TunnelProvider/Frame.h>
#include <TunnelProvider/VPNConnection.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// The extension's command line, the driver and the socket path lookups in the benchmarks below
// share this one id, so a change here keeps them all meeting at the same process.
const QString kExtensionID = QStringLiteral("com.hollin.corvanevpn.bench.tunnel");

// One private home, socket folder and extension process for the whole run.
struct Setup {
    Setup() {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // both are static rather than locals of the constructor.
        static int argc = 1;
        static char name[] = "bench_tunnel";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        // The variables must be set before the extension starts, because a child process takes its
        // environment at launch. The folders are open to their owner alone, as the XDG rules
        // demand of a runtime directory.
        for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
            const QString path = home.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(variable, QFile::encodeName(path));
        }
        // Only standard error is passed through to the terminal. Standard output stays captured,
        // since the "ready" line is read from it below.
        extension.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        extension.start(development::tunnelExtensionProgram(),
                        {QStringLiteral("--extension-id"), kExtensionID, QStringLiteral("--connect-delay"),
                         QStringLiteral("0")});
        if (!extension.waitForReadyRead(10000) || extension.readLine().trimmed() != "ready") {
            std::fprintf(stderr, "the tunnel extension didn't start\n");
            std::exit(1);
        }
        driver = std::make_unique<ProviderManagerDriver>(
            kExtensionID, QStringLiteral("bench"), nullptr,
            platform::VPNPreferences(home.filePath(QStringLiteral("vpn-preferences.json"))));
        test::await(driver->install());
    }
    // The driver goes first, while the extension still runs. Waiting after terminate() lets the
    // process end before the QProcess object is destroyed.
    ~Setup() {
        driver.reset();
        extension.terminate();
        extension.waitForFinished();
    }

    platform::VPNConnection* connection() { return driver->loadManager()->connection(); }

    // Members are destroyed in reverse order, so the application object outlives the Qt objects
    // below it, and the temporary home is removed only after the process object is gone.
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir home;
    QProcess extension;
    std::unique_ptr<ProviderManagerDriver> driver;
};

// Built on the first call and kept until exit. The library may enter a benchmark function several
// times while it settles on an iteration count, and each entry finds the same process and driver.
// Every benchmark calls this before its clock starts, so the launch is in no figure.
Setup& setup() {
    static Setup instance;
    return instance;
}

DeviceConfig sampleConfig() {
    DeviceConfig config;
    config.deviceID = QStringLiteral("device-1");
    config.dns = {QStringLiteral("10.64.0.1")};
    config.exitIP = QStringLiteral("203.0.113.9");
    config.issuedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);
    WireGuardPeer peer;
    peer.nodeID = QStringLiteral("n1");
    peer.endpoint = QStringLiteral("198.51.100.1:51820");
    config.peers = {peer};
    return config;
}

// Runs the event loop until the connection reports the status.
void waitForStatus(platform::VPNConnection* connection, platform::VPNStatus status) {
    // Without this check a status reached before the call would emit no further signal, and the
    // loop would run into the timeout.
    if (connection->status() == status)
        return;
    QEventLoop loop;
    // The loop is the context object of both this connection and the timer below, so leaving the
    // function drops them, and neither lambda can run later with dangling references. The status
    // is compared again on each signal because intermediate changes arrive here too.
    QObject::connect(connection, &platform::VPNConnection::statusChanged, &loop, [&] {
        if (connection->status() == status)
            loop.quit();
    });
    QTimer::singleShot(10s, &loop, [&] {
        std::fprintf(stderr, "the tunnel didn't reach %s in time (it is %s)\n",
                     qPrintable(platform::vpnStatusText(status)),
                     qPrintable(platform::vpnStatusText(connection->status())));
        std::exit(1);
    });
    loop.exec();
}

// A status call as the link frames it: its length in four bytes, most significant first, then
// the JSON object.
QByteArray statusFrame() {
    // The text is 24 bytes long, so the header is 00 00 00 18 and the whole frame 28 bytes. The id
    // can stay at 1 because each answer is read before the next request is written.
    const QByteArray json = R"({"call":"status","id":1})";
    const auto length = quint32(json.size());
    QByteArray frame;
    frame.append(char(length >> 24))
        .append(char(length >> 16))
        .append(char(length >> 8))
        .append(char(length));
    return frame + json;
}

// A stream socket may hand over less than was asked for, say 1 byte of a 4-byte header and then 3,
// so reading goes on until size is used up. End of stream and an error both give false.
bool readFully(int fd, char* into, size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, into, size);
        if (got <= 0)
            return false;
        into += got;
        size -= size_t(got);
    }
    return true;
}

// The mean of the raw round trip in this run: the floor of every figure below.
double rawMeanNs = 0;

// Needs a raw run earlier in the same process; if that was filtered out, rawMeanNs is still 0 and
// the counter is left off. For example, 3,000,000 ns over 100 iterations is 30,000 ns each, and
// against a raw mean of 10,000 ns the ratio is 3.
void reportRatio(benchmark::State& state, qint64 totalNs) {
    if (state.iterations() > 0 && rawMeanNs > 0)
        state.counters["ratio_to_raw"] = double(totalNs) / double(state.iterations()) / rawMeanNs;
}

void BM_RawFrameRoundTrip(benchmark::State& state) {
    setup();
    const QByteArray path = QFile::encodeName(*platform::ExtensionSocket::path(kExtensionID));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and the copy stops one byte short of the array, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        state.SkipWithError("no connection to the extension's socket");
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const QByteArray frame = statusFrame();
    // Allocated once, outside the timed loop. A longer announced length is refused before its body
    // is read, so the buffer can't overflow.
    QByteArray reply(int(platform::Frame::maximumSize), Qt::Uninitialized);
    const auto roundTrip = [&] {
        if (::write(fd, frame.constData(), size_t(frame.size())) != frame.size())
            return false;
        unsigned char header[4];
        if (!readFully(fd, reinterpret_cast<char*>(header), sizeof(header)))
            return false;
        // The bytes are unsigned so that values from 0x80 up aren't sign-extended; 00 00 01 2C
        // gives 300.
        const quint32 length = quint32(header[0]) << 24 | quint32(header[1]) << 16 | quint32(header[2]) << 8 |
                               quint32(header[3]);
        return length <= quint32(reply.size()) && readFully(fd, reply.data(), length);
    };
    // One untimed exchange keeps first-use costs out of the mean.
    roundTrip();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        if (!roundTrip()) {
            state.SkipWithError("the extension's answer broke off");
            break;
        }
    }
    const qint64 total = clock.nsecsElapsed();
    ::close(fd);
    if (state.iterations() > 0)
        rawMeanNs = double(total) / double(state.iterations());
}
// Registered first, so in the default order the raw mean exists before the other benchmarks divide
// by it.
BENCHMARK(BM_RawFrameRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same call through the application's link: framing, JSON, the coroutine and the reply lookup.
void BM_LinkFrameRoundTrip(benchmark::State& state) {
    setup();
    platform::ExtensionLink link(*platform::ExtensionSocket::path(kExtensionID));
    test::await(link.call({{QStringLiteral("call"), QStringLiteral("status")}}, 5s));
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            test::await(link.call({{QStringLiteral("call"), QStringLiteral("status")}}, 5s)));
    reportRatio(state, clock.nsecsElapsed());
}
BENCHMARK(BM_LinkFrameRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_StartToConnected(benchmark::State& state) {
    Setup& s = setup();
    const DeviceConfig config = sampleConfig();
    const TunnelSecrets secrets{QStringLiteral("device-1"), QByteArray(32, 'k'), std::nullopt};
    // Summed per iteration, because PauseTiming() halts only the library's own clock; one timer
    // around the whole loop would count the stops as well.
    qint64 total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        test::await(
            s.driver->start(config, ConnectTarget::location(QStringLiteral("de")), TunnelOptions(), secrets));
        waitForStatus(s.connection(), platform::VPNStatus::connected);
        total += clock.nsecsElapsed();
        state.PauseTiming();
        test::await(s.driver->stop());
        // The next iteration must not begin before this, or its wait could return at once on the
        // old connected status.
        waitForStatus(s.connection(), platform::VPNStatus::disconnected);
        state.ResumeTiming();
    }
    reportRatio(state, total);
}
BENCHMARK(BM_StartToConnected)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_Status(benchmark::State& state) {
    Setup& s = setup();
    // The tunnel is brought up once, before the clock, so only the status requests are measured.
    test::await(
        s.driver->start(sampleConfig(), ConnectTarget::smart(), TunnelOptions(),
                        TunnelSecrets{QStringLiteral("device-1"), QByteArray(32, 'k'), std::nullopt}));
    waitForStatus(s.connection(), platform::VPNStatus::connected);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        const auto status = test::await(s.driver->status());
        if (!status)
            state.SkipWithError("no status");
        benchmark::DoNotOptimize(status);
    }
    reportRatio(state, clock.nsecsElapsed());
    test::await(s.driver->stop());
}
BENCHMARK(BM_Status)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
