// Start-up of the application window, in-process and offscreen with the brand fonts registered:
// the time from building the application to the first painted main window, against a bare Qt
// Widgets window of the same size in the same run (goal: at most 1.5 times). Counters: resident
// memory after the starts, whether the web engine's library is mapped (it should not be before a
// page window opens), and the longest stall of the event loop while the started window switches
// through every page (goal: one frame, 16 ms). The start itself runs on the event loop's thread, so
// its whole time is one stall: that is the start time above.
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/MainWindow.h"

#include "Model/AppModel.h"
#include "Notifications/Screen.h"

#include "Fonts/RegisterFonts.h"
#include "Kit/Look/Look.h"

#include "StallMeter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

using namespace corvane;

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        Corvane::registerFonts();
        Look::registerFonts();
        return made;
    }();
    return *app;
}

// Notes the first paint of the watched window.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void waitForPaint(const FirstPaint& paint) {
    QElapsedTimer limit;
    limit.start();
    while (!paint.painted && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

bool webEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

double bareMeanNs = 0;

void BM_BareWindow(benchmark::State& state) {
    application();
    qint64 total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QWidget window;
        window.resize(880, 600);
        FirstPaint paint(&window);
        window.show();
        waitForPaint(paint);
        total += clock.nsecsElapsed();
    }
    bareMeanNs = double(total) / double(state.iterations());
    state.counters["rss_mb"] = residentMegabytes();
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

void BM_MainWindow(benchmark::State& state) {
    application();
    qint64 total = 0;
    double longestStall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        CorvaneVPNApp app({[] { return AppModel::preview(); }, false, false});
        FirstPaint paint(&app.mainWindow());
        app.showMainWindow();
        waitForPaint(paint);
        total += clock.nsecsElapsed();

        state.PauseTiming();
        bench::StallMeter stalls;
        for (const Screen screen : allCases<Screen>()) {
            app.model().setScreen(screen);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        longestStall = std::max(longestStall, stalls.longestMs());
        state.ResumeTiming();
    }
    const double mean = double(total) / double(state.iterations());
    state.counters["vs_bare"] = bareMeanNs > 0 ? mean / bareMeanNs : 0;
    state.counters["rss_mb"] = residentMegabytes();
    state.counters["webengine_mapped"] = webEngineMapped() ? 1 : 0;
    state.counters["page_switch_stall_ms"] = longestStall;
}
BENCHMARK(BM_MainWindow)->Unit(benchmark::kMillisecond);

} // namespace
