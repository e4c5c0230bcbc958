// Reading a response body into its schema should cost little beside parsing the JSON at all:
// each schema read runs next to a bare QJsonDocument::fromJson of the same bytes, at each size of
// the location list, and reports its time over the bare parse's, iteration by iteration
// (ratio_to_parse). Instructions, which a busy machine doesn't change, come from callgrind: the
// bare parse's benchmark against a reading's, less the bare parse each reading iteration runs.

#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/LocationSchemas.h"
#include "Facade/Conversion/ListConversion.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QJsonDocument>

#include <algorithm>
#include <ctime>
#include <limits>

namespace {

using namespace corvane::Components::Schemas;

QByteArray locationList(int count) {
    QByteArray body = R"({"data":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            body += ',';
        body +=
            QStringLiteral(R"({"capacityState":"ready","city":"City %1","code":"loc%1","country":"Country %1",
            "countryCode":"C%2","dedicatedAvailable":%3,"distanceRank":%1,"freeCapacityState":"on_demand",
            "freeServersFallback":false,"freeTier":%4,"loadBand":"medium","probe":{"host":"probe-%1.example.net",
            "port":51821},%5"status":"online","supportsDedicated":true})")
                .arg(i)
                .arg(i % 100)
                .arg(i % 7)
                .arg(i % 2 ? "true" : "false")
                .arg(i % 3 ? QString()
                           : QStringLiteral(R"("residential":{"available":true,"isp":"Home ISP"},)"))
                .toUtf8();
    }
    return body + "]}";
}

QByteArray deviceConfig() {
    QByteArray peers;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            peers += ',';
        peers += QStringLiteral(R"({"allowedIps":["0.0.0.0/0","::/0"],"endpoint":"198.51.100.%1:51820",
            "nodeId":"node-%1","persistentKeepalive":25,"publicKey":"hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=",
            "role":"%2"})")
                     .arg(i + 1)
                     .arg(i == 0 ? "primary" : "backup")
                     .toUtf8();
    }
    return R"({"data":{"adFilter":true,"addresses":["10.64.12.7/32","fd00:64::c07/128"],"deviceId":"dev_01HV",
        "dns":["10.64.0.1","fd00:64::1"],"exitIp":"203.0.113.50","issuedAt":"2026-03-05T14:30:15.250Z",
        "pauseDns":["10.64.0.2"],"peers":[)" +
           peers + R"(],"phishingProtection":"strict","phishingProtectionDowngraded":false,
        "phishingProtectionEnforcedBy":{"level":"strict","teamId":"team_1","teamName":"Ops"}}})";
}

// The processor time this thread has used: unlike the wall clock, it doesn't count the time other
// processes of a busy machine take from it.
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// What one reading of that clock costs (a system call), the least of many: taken off each timed part,
// so that for a small body it doesn't pull every ratio towards 1.
qint64 clockReadNs() {
    static const qint64 cost = [] {
        qint64 least = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 1000; ++i) {
            const qint64 before = threadCpuNs();
            least = std::min(least, threadCpuNs() - before);
        }
        return least;
    }();
    return cost;
}

// The bare parse of the body, its document dropped at once as a reading drops its result.
void bareParse(const QByteArray& body) {
    benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
}

// Runs `work` for every iteration and reports the bytes read; for a reading, also its ratio to the
// bare parse of the same body in processor time. Each iteration of a reading runs a bare parse beside
// it, outside the benchmark's time, so that both sides of the ratio see the same load of a shared
// machine and the same state of its caches.
template <typename Work> void timed(benchmark::State& state, const QByteArray& body, bool bare, Work work) {
    qint64 workNs = 0;
    qint64 bareNs = 0;
    for (auto _ : state) {
        if (!bare) {
            state.PauseTiming();
            const qint64 started = threadCpuNs();
            bareParse(body);
            bareNs += threadCpuNs() - started;
            state.ResumeTiming();
        }
        const qint64 started = threadCpuNs();
        work();
        workNs += threadCpuNs() - started;
    }
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
    const qint64 clocks = qint64(state.iterations()) * clockReadNs();
    if (!bare && bareNs > clocks)
        state.counters["ratio_to_parse"] = double(workNs - clocks) / double(bareNs - clocks);
}

void parseOnly(benchmark::State& state, const QByteArray& body) {
    timed(state, body, true, [&] { bareParse(body); });
}

// From bytes to the schema value: the parse and the reading together.
template <typename T> void readSchema(benchmark::State& state, const QByteArray& body) {
    timed(state, body, false, [&] { benchmark::DoNotOptimize(corvane::coding::decodeJsonBytes<T>(body)); });
}

// The reading alone, from a document parsed once.
template <typename T> void readParsed(benchmark::State& state, const QByteArray& body) {
    const QJsonValue parsed = corvane::coding::parseJson(body);
    timed(state, body, false, [&] { benchmark::DoNotOptimize(corvane::coding::decodeJson<T>(parsed)); });
}

// From bytes to the list of locations the application holds, converted as the service's list is.
void readDomainList(benchmark::State& state, const QByteArray& body) {
    timed(state, body, false, [&] {
        const DataListLocation list = corvane::coding::decodeJsonBytes<DataListLocation>(body);
        benchmark::DoNotOptimize(corvane::convert::toDomainList(list.data));
    });
}

const QByteArray& locations(qsizetype count) {
    static QHash<qsizetype, QByteArray> bodies;
    auto it = bodies.find(count);
    if (it == bodies.end())
        it = bodies.insert(count, locationList(int(count)));
    return *it;
}

const QByteArray kDeviceConfig = deviceConfig();

void BM_LocationsBareParse(benchmark::State& state) {
    parseOnly(state, locations(state.range(0)));
}
void BM_LocationsSchemaRead(benchmark::State& state) {
    readSchema<DataListLocation>(state, locations(state.range(0)));
}
void BM_LocationsReadingOnly(benchmark::State& state) {
    readParsed<DataListLocation>(state, locations(state.range(0)));
}
void BM_LocationsDomainList(benchmark::State& state) {
    readDomainList(state, locations(state.range(0)));
}
void BM_DeviceConfigBareParse(benchmark::State& state) {
    parseOnly(state, kDeviceConfig);
}
void BM_DeviceConfigSchemaRead(benchmark::State& state) {
    readSchema<DataDeviceConfig>(state, kDeviceConfig);
}
void BM_DeviceConfigReadingOnly(benchmark::State& state) {
    readParsed<DataDeviceConfig>(state, kDeviceConfig);
}

} // namespace

BENCHMARK(BM_LocationsBareParse)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_LocationsSchemaRead)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_LocationsReadingOnly)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_LocationsDomainList)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_DeviceConfigBareParse);
BENCHMARK(BM_DeviceConfigSchemaRead);
BENCHMARK(BM_DeviceConfigReadingOnly);
