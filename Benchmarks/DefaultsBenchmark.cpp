// Reads of settings sit on the start-up and connect paths: keep them cheap.
#include "Defaults/Defaults.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using corvane::platform::Defaults;

// The value is stored once, ahead of the loop, so each timed read finds the setting as the last
// one left it.
static void BM_DefaultsReadUnchanged(benchmark::State& state) {
    QTemporaryDir dir;
    Defaults defaults(QStringLiteral("bench"), dir.filePath(QStringLiteral("bench.defaults")));
    defaults.set(true, QStringLiteral("killSwitch"));
    for (auto _ : state)
        benchmark::DoNotOptimize(defaults.boolean(QStringLiteral("killSwitch")));
}
BENCHMARK(BM_DefaultsReadUnchanged);

static void BM_DefaultsWrite(benchmark::State& state) {
    // The folder is declared before the settings object, so it is destroyed after it and outlasts
    // its use of the file.
    QTemporaryDir dir;
    Defaults defaults(QStringLiteral("bench"), dir.filePath(QStringLiteral("bench.defaults")));
    // Counts up so that no write repeats the value before it.
    qint64 i = 0;
    for (auto _ : state)
        defaults.set(++i, QStringLiteral("counter"));
}
BENCHMARK(BM_DefaultsWrite);
