#pragma once

#include "Views/Connect/ConnectPage.h"

#include "Model/AppModel.h"

#include "Fonts/RegisterFonts.h"
#include "Kit/Look/ApplicationLook.h"
#include "Kit/Text/TextWarmUp.h"

#include "StallMeter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

namespace corvane::bench {

// What the page benchmarks share: the application offscreen, made once and named after the
// benchmark, as a session has it when a person opens one of these pages (the program's fonts and
// look, its first page drawn and the idle time after it); one turn of everything queued with a paint of what
// is on screen; and the heap in use, to see what an operation left held.

// The connect page, the first page every session shows, drawn once over the preview model: the
// brand fonts, flags and buttons it sets up are no page's own first-opening cost.
inline void drawConnectPageOnce() {
    auto model = AppModel::preview();
    ConnectPage page(*model);
    page.resize(760, 900);
    page.show();
    QCoreApplication::processEvents();
    page.repaint();
    QCoreApplication::processEvents();
}

// What a signed-in program does next while it idles: the kit's fonts made ready.
inline void idleAfterFirstPage() {
    TextWarmUp warmUp;
    QEventLoop loop;
    QObject::connect(&warmUp, &TextWarmUp::done, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    loop.exec();
}

inline QApplication& pageApplication(const char* name) {
    static int argc = 1;
    static QByteArray stored(name);
    static char* argv[] = {stored.data(), nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        // As the program starts: the monospaced family registers with its first use.
        Corvane::registerSansFonts();
        ApplicationLook::install();
        drawConnectPageOnce();
        idleAfterFirstPage();
        return made;
    }();
    return *app;
}

// Runs the event loop until nothing is left to do now, and paints what is on screen.
inline void settle(QWidget& page) {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    page.repaint();
}

inline std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

inline double grownKb(std::size_t before) {
    const std::size_t after = heapInUse();
    return double(after - std::min(before, after)) / 1024.0;
}

// What runs around each measured round, untimed.
struct Untimed {
    std::function<void()> before;
    std::function<void()> after;
};

// Runs `operation` once a round and reports the longest stall of the main event loop during any
// of them (stall_ms) and the most heap one of them left held (heap_kb).
inline void measureRounds(benchmark::State& state, const std::function<void()>& operation,
                          Untimed untimed = {}) {
    double worst = 0;
    double heap = 0;
    const auto aside = [&state](const std::function<void()>& work) {
        if (!work)
            return;
        state.PauseTiming();
        work();
        state.ResumeTiming();
    };
    for (auto _ : state) {
        aside(untimed.before);
        const std::size_t before = heapInUse();
        {
            StallMeter meter;
            operation();
            worst = std::max(worst, meter.longestMs());
        }
        heap = std::max(heap, grownKb(before));
        aside(untimed.after);
    }
    state.counters["stall_ms"] = benchmark::Counter(worst);
    state.counters["heap_kb"] = benchmark::Counter(heap);
}

} // namespace corvane::bench
