// From start to the connected status against the development extension, and a status request,
// each compared with a bare round trip of one frame over the same socket to the same process. On a
// busy machine compare them with --benchmark_enable_random_interleaving=true, so that the load of
// the moment falls on all three alike.
#include "Tunnel/ProviderManagerDriver.h"

#include "../Tests/Support/AwaitTask.h"
#include "StandInPaths/StandInPaths.h"

#include <TunnelProvider/ExtensionLink.h>
#include <TunnelProvider/ExtensionSocket.h>
#include <TunnelProvider/VPNConnection.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

const QString kExtensionID = QStringLiteral("com.hollin.corvanevpn.bench.tunnel");

// One private home, socket folder and extension process for the whole run.
struct Setup {
    Setup() {
        static int argc = 1;
        static char name[] = "bench_tunnel";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
            const QString path = home.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(variable, QFile::encodeName(path));
        }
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
    ~Setup() {
        driver.reset();
        extension.terminate();
        extension.waitForFinished();
    }

    platform::VPNConnection* connection() { return driver->loadManager()->connection(); }

    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir home;
    QProcess extension;
    std::unique_ptr<ProviderManagerDriver> driver;
};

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
    if (connection->status() == status)
        return;
    QEventLoop loop;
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

void BM_BareFrameRoundTrip(benchmark::State& state) {
    setup();
    platform::ExtensionLink link(*platform::ExtensionSocket::path(kExtensionID));
    test::await(link.call({{QStringLiteral("call"), QStringLiteral("status")}}, 5s));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            test::await(link.call({{QStringLiteral("call"), QStringLiteral("status")}}, 5s)));
}
BENCHMARK(BM_BareFrameRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_StartToConnected(benchmark::State& state) {
    Setup& s = setup();
    const DeviceConfig config = sampleConfig();
    const TunnelSecrets secrets{QStringLiteral("device-1"), QByteArray(32, 'k'), std::nullopt};
    for (auto _ : state) {
        test::await(
            s.driver->start(config, ConnectTarget::location(QStringLiteral("de")), TunnelOptions(), secrets));
        waitForStatus(s.connection(), platform::VPNStatus::connected);
        state.PauseTiming();
        test::await(s.driver->stop());
        waitForStatus(s.connection(), platform::VPNStatus::disconnected);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToConnected)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_Status(benchmark::State& state) {
    Setup& s = setup();
    test::await(
        s.driver->start(sampleConfig(), ConnectTarget::smart(), TunnelOptions(),
                        TunnelSecrets{QStringLiteral("device-1"), QByteArray(32, 'k'), std::nullopt}));
    waitForStatus(s.connection(), platform::VPNStatus::connected);
    for (auto _ : state) {
        const auto status = test::await(s.driver->status());
        if (!status)
            state.SkipWithError("no status");
        benchmark::DoNotOptimize(status);
    }
    test::await(s.driver->stop());
}
BENCHMARK(BM_Status)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
