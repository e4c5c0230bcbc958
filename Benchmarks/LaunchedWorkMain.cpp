// The main of a benchmark whose runs launch work that nobody awaits (a view's refresh, a
// session's request): after the last run it lets that work end, as the program does at its end.
// Cut off by the exit, a request would keep its network thread running while the process ends.
#include "Tasks/Launch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    corvane::finishLaunchedWork(std::chrono::seconds(10));
    // The application a run made goes before the process ends, as the program's does: left to the
    // exit, Qt's caches would let go of their fonts after the font engines' storage is gone.
    delete QCoreApplication::instance();
    return 0;
}
