// Probing many locations must take about as long as the slowest one, not the sum of them: every
// session runs on the event loop beside the others, with no thread of its own.
#include "Probing/LocationProber.h"

#include "../Tests/Core/Probing/ProbeEchoPeer.h"
#include "../Tests/Support/AwaitTask.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using corvane::LocationProber;
using corvane::ProbeSchedule;
using corvane::ProbeTarget;
using corvane::test::ProbeEchoPeer;

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_probing";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

qsizetype threadCount() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Peers on their own thread and event loop, so that their answers are not held up by the prober.
class PeerThread {
public:
    struct Peer {
        ProbeEchoPeer::Mode mode;
        std::chrono::milliseconds delay;
    };

    explicit PeerThread(const std::vector<Peer>& peers) {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                for (const Peer& p : peers)
                    m_peers.push_back(std::make_unique<ProbeEchoPeer>(p.mode, p.delay, quint8(30)));
            },
            Qt::BlockingQueuedConnection);
    }
    ~PeerThread() {
        QMetaObject::invokeMethod(
            &m_context, [&] { m_peers.clear(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QList<ProbeTarget> targets() const {
        QList<ProbeTarget> out;
        for (size_t i = 0; i < m_peers.size(); ++i)
            out.append(
                ProbeTarget{QStringLiteral("loc-%1").arg(i), {m_peers[i]->host(), m_peers[i]->port()}});
        return out;
    }

private:
    QThread m_thread;
    QObject m_context;
    std::vector<std::unique_ptr<ProbeEchoPeer>> m_peers;
};

// 200 locations whose peers answer after 0, 50, 100 or 150 ms; with silentEvery > 0, every
// silentEvery-th of them never answers.
void probeLocations(benchmark::State& state, int silentEvery) {
    application();
    constexpr int locations = 200;
    const std::chrono::milliseconds delays[] = {0ms, 50ms, 100ms, 150ms};
    std::vector<PeerThread::Peer> peers;
    for (int i = 0; i < locations; ++i) {
        const bool silent = silentEvery > 0 && i % silentEvery == silentEvery - 1;
        peers.push_back({silent ? ProbeEchoPeer::Mode::silent : ProbeEchoPeer::Mode::echo, delays[i % 4]});
    }
    PeerThread peerThread(peers);
    const QList<ProbeTarget> targets = peerThread.targets();

    const ProbeSchedule schedule;
    const auto slowestDelay = std::chrono::duration<double, std::milli>(150ms).count();
    const double timeOut = std::chrono::duration<double, std::milli>(schedule.deadline()).count();
    // What the schedule itself takes: the third request plus the slowest answer, or the deadline
    // when some peer stays silent.
    const double ideal =
        silentEvery > 0
            ? timeOut
            : std::chrono::duration<double, std::milli>(schedule.spacing * 2).count() + slowestDelay;
    const double bound = slowestDelay + timeOut;

    double worst = 0;
    qsizetype extraThreads = 0;
    qsizetype complete = 0; // locations with every reply back
    for (auto _ : state) {
        const qsizetype before = threadCount();
        qsizetype during = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { during = std::max(during, threadCount()); });
        sampler.start(20);
        LocationProber prober;
        QElapsedTimer clock;
        clock.start();
        const auto results = corvane::test::await(prober.probe(targets, std::nullopt), 30s);
        worst = std::max(worst, double(clock.nsecsElapsed()) / 1e6);
        extraThreads = std::max(extraThreads, during - before);
        complete = std::count_if(results.cbegin(), results.cend(),
                                 [](const auto& r) { return r.repliesMs.size() == ProbeSchedule::attempts; });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["complete"] = double(complete);
    state.counters["worst_ms"] = worst;
    state.counters["bound_ms"] = bound;
    state.counters["ratio_to_bound"] = worst / bound;
    state.counters["ideal_ms"] = ideal;
    state.counters["ratio_to_ideal"] = worst / ideal;
    state.counters["extra_threads"] = double(extraThreads);
}

void BM_Probe200LocationsAllAnswering(benchmark::State& state) {
    probeLocations(state, 0);
}
void BM_Probe200LocationsQuarterSilent(benchmark::State& state) {
    probeLocations(state, 4);
}

} // namespace

BENCHMARK(BM_Probe200LocationsAllAnswering)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Probe200LocationsQuarterSilent)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
