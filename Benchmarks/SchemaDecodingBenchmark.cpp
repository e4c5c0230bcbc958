// Reading a response body into its schema should cost little beside parsing the JSON at all:
// each schema read runs next to a bare QJsonDocument::fromJson of the same bytes.

#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/LocationSchemas.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>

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

void parseOnly(benchmark::State& state, const QByteArray& body) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}

// From bytes to the schema value: the parse and the reading together.
template <typename T> void readSchema(benchmark::State& state, const QByteArray& body) {
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::coding::decodeJsonBytes<T>(body));
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}

// The reading alone, from a document parsed once.
template <typename T> void readParsed(benchmark::State& state, const QByteArray& body) {
    const QJsonValue parsed = corvane::coding::parseJson(body);
    for (auto _ : state)
        benchmark::DoNotOptimize(corvane::coding::decodeJson<T>(parsed));
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}

const QByteArray kLocations = locationList(500);
const QByteArray kDeviceConfig = deviceConfig();

void BM_LocationsBareParse(benchmark::State& state) {
    parseOnly(state, kLocations);
}
void BM_LocationsSchemaRead(benchmark::State& state) {
    readSchema<DataListLocation>(state, kLocations);
}
void BM_LocationsReadingOnly(benchmark::State& state) {
    readParsed<DataListLocation>(state, kLocations);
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

BENCHMARK(BM_LocationsBareParse);
BENCHMARK(BM_LocationsSchemaRead);
BENCHMARK(BM_LocationsReadingOnly);
BENCHMARK(BM_DeviceConfigBareParse);
BENCHMARK(BM_DeviceConfigSchemaRead);
BENCHMARK(BM_DeviceConfigReadingOnly);
