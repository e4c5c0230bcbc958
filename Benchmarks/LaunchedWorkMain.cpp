// The main of a benchmark whose runs launch work that nobody awaits (a view's refresh, a
// session's request): after the last run it lets that work end, as the program does at its end.
// Cut off by the exit, a request would keep its network thread running while the process ends.
#include "Tasks/Launch.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    corvane::finishLaunchedWork(std::chrono::seconds(10));
    return 0;
}
