// Start-up of the application window, in-process and offscreen, against a bare Qt Widgets window
// in the same run (goal: at most 1.5 times) and against a fair floor: a bare window that draws
// the texts of the main window's first frame in the same fonts, sizes and places and nothing else
// (floor_ratio; goal: at most 1.3 times). Each timed start of every side registers the brand
// fonts the program registers, and they are removed again afterwards, so every start is cold for
// fonts. The main side builds the model the program starts with (the preview model, signed in),
// the application, shows the main window and waits for its first paint.
//
// Counters: resident memory after each side's first start and the heap a model holds (goal: the
// main side at most 1.3 times the bare side plus the model's data), whether the web engine's
// library is mapped, and the longest stall of the event loop (goal: one frame, 16 ms) while the
// started window switches to each page and account tab (until it has painted), while the settings
// window opens and shows each tab, while a signed-out window signs in, and while it connects, with
// the worst of page switches, sign-in and connect as one figure (worst_stall_ms). The
// start itself runs on the event loop's thread, so its whole time is one stall: that is the start
// time above.
#include "../Tests/Support/AwaitTask.h"
#include "FirstFrameTexts.h"
#include "Views/Account/AccountPageTab.h"
#include "Views/Settings/SettingsTab.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SettingsWindow.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Model/AppModel.h"
#include "Notifications/Screen.h"

#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"
#include "Fonts/RegisterFonts.h"
#include "Kit/Look/Look.h"

#include "StallMeter.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <malloc.h>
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
        return made;
    }();
    return *app;
}

std::unique_ptr<AppModel> previewModel(AppModel::Phase phase = AppModel::Phase::ready);
CorvaneVPNApp::Options previewOptions(AppModel::Phase phase = AppModel::Phase::ready);

// The application registers the fonts once per process, as the program does at start; one
// application made before the timed parts does that, and the sides below register them afresh.
void warmUp() {
    static const bool done = [] {
        application();
        { CorvaneVPNApp app(previewOptions()); }
        QFontDatabase::removeAllApplicationFonts();
        QCoreApplication::processEvents();
        return true;
    }();
    Q_UNUSED(done);
}

// What the program registers at start (CorvaneVPNApp).
void registerBrandFonts() {
    platform::FontManager::registerFontFiles(kitFontFiles(kitResources()));
    Look::registerFonts();
}

void forgetFonts() {
    QFontDatabase::removeAllApplicationFonts();
    QCoreApplication::processEvents();
}

// Notes a paint of the watched widget or of any widget inside it (a page covered by opaque
// children gets no paint of its own); given a name, only of the widget of that name inside it,
// which may not exist yet when the watch starts.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget, QString name = {}) : m_widget(widget), m_name(std::move(name)) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType() && m_widget && watched(object))
            painted = true;
        return false;
    }

private:
    bool watched(QObject* object) const {
        if (m_name.isEmpty())
            return object == m_widget || m_widget->isAncestorOf(static_cast<QWidget*>(object));
        for (QObject* at = object; at && at != m_widget; at = at->parent())
            if (at->objectName() == m_name)
                return true;
        return false;
    }

    QPointer<QWidget> m_widget;
    QString m_name;
};

// Turns the loop as the running application's loop does: outside a running loop Qt keeps the
// objects a view let go of with deleteLater, so those are deleted here.
template <typename Done> void processUntil(Done done, int limitMs = 10000) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void processFor(int ms) {
    processUntil([] { return false; }, ms);
}

// Each start's refresh leaves a request to the out-of-reach service running after its window is gone;
// a stall benchmark first lets those of the starts before it end, so that they don't count as its own.
void settleEarlierStarts() {
    processFor(2000);
}

void waitForPaint(const PaintWatch& paint) {
    processUntil([&] { return paint.painted; });
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

double heapMegabytes() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

bool webEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// The preview model holds no session, so its first refresh would sign it out; a signed-in one holds
// one, and its refresh then fails only for the out-of-reach service.
std::unique_ptr<AppModel> previewModel(AppModel::Phase phase) {
    auto model = AppModel::preview(ConnectionState::disconnected(), phase);
    if (phase == AppModel::Phase::ready)
        corvane::test::await(model->api().session()->store(
            {QStringLiteral("bench-access"), QDateTime::currentDateTimeUtc().addSecs(3600)},
            QStringLiteral("bench-refresh")));
    return model;
}

CorvaneVPNApp::Options previewOptions(AppModel::Phase phase) {
    return {[phase] { return previewModel(phase); }, false, false};
}

double bareMeanNs = 0;
double bareResidentMb = 0;

// The resident memory of a side is read once, after its first timed start in the process, with the
// window still up and the start's follow-up work (the refresh it sends after the first frame) under
// way: later starts would also count the requests that earlier windows left running, each holding
// its network thread until it ends.
void noteFirstStart(double& resident) {
    if (resident > 0)
        return;
    processFor(300);
    resident = residentMegabytes();
}

void BM_BareWindow(benchmark::State& state) {
    warmUp();
    qint64 total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        registerBrandFonts();
        {
            QWidget window;
            window.resize(MainWindow::kDefaultSize);
            PaintWatch paint(&window);
            window.show();
            waitForPaint(paint);
            total += clock.nsecsElapsed();
            state.PauseTiming();
            noteFirstStart(bareResidentMb);
        }
        forgetFonts();
        state.ResumeTiming();
    }
    bareMeanNs = double(total) / double(state.iterations());
    state.counters["rss_mb"] = bareResidentMb;
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

// The texts of the main window's first frame, taken once from an untimed start.
const QList<bench::DrawnText>& firstFrameTexts() {
    static const QList<bench::DrawnText> texts = [] {
        warmUp();
        registerBrandFonts();
        QList<bench::DrawnText> drawn;
        {
            CorvaneVPNApp app(previewOptions());
            PaintWatch paint(&app.mainWindow());
            app.showMainWindow();
            waitForPaint(paint);
            drawn = bench::textsOf(app.mainWindow());
        }
        forgetFonts();
        return drawn;
    }();
    return texts;
}

double floorMeanNs = 0;

void BM_FloorWindow(benchmark::State& state) {
    const QList<bench::DrawnText>& texts = firstFrameTexts();
    qint64 total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        registerBrandFonts();
        {
            bench::TextFloorWindow window(texts);
            window.resize(MainWindow::kDefaultSize);
            PaintWatch paint(&window);
            window.show();
            waitForPaint(paint);
            total += clock.nsecsElapsed();
            state.PauseTiming();
        }
        forgetFonts();
        state.ResumeTiming();
    }
    floorMeanNs = double(total) / double(state.iterations());
    state.counters["texts"] = double(texts.size());
}
BENCHMARK(BM_FloorWindow)->Unit(benchmark::kMillisecond);

void BM_MainWindow(benchmark::State& state) {
    warmUp();
    // The heap one model holds: the data a window over it has to show.
    QCoreApplication::processEvents();
    const double heapBefore = heapMegabytes();
    double modelMb = 0;
    {
        const std::unique_ptr<AppModel> model = previewModel();
        modelMb = heapMegabytes() - heapBefore;
    }
    qint64 total = 0;
    static double resident = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        registerBrandFonts();
        {
            CorvaneVPNApp app(previewOptions());
            PaintWatch paint(&app.mainWindow());
            app.showMainWindow();
            waitForPaint(paint);
            total += clock.nsecsElapsed();
            state.PauseTiming();
            noteFirstStart(resident);
        }
        forgetFonts();
        state.ResumeTiming();
    }
    const double mean = double(total) / double(state.iterations());
    state.counters["vs_bare"] = bareMeanNs > 0 ? mean / bareMeanNs : 0;
    state.counters["floor_ratio"] = floorMeanNs > 0 ? mean / floorMeanNs : 0;
    state.counters["rss_mb"] = resident;
    state.counters["model_data_mb"] = modelMb;
    state.counters["rss_vs_bare_plus_model"] = bareResidentMb > 0 ? resident / (bareResidentMb + modelMb) : 0;
    state.counters["webengine_mapped"] = webEngineMapped() ? 1 : 0;
}
BENCHMARK(BM_MainWindow)->Unit(benchmark::kMillisecond);

// What every stall benchmark runs in: the earlier starts' leftovers ended and the fonts registered,
// as the program has them, until it is over.
class StallRun {
public:
    StallRun() {
        warmUp();
        settleEarlierStarts();
        registerBrandFonts();
    }
    ~StallRun() { forgetFonts(); }
    StallRun(const StallRun&) = delete;
    StallRun& operator=(const StallRun&) = delete;
};

// The worst stall of the page switches, the sign-in and the connect seen so far in this run.
double worstStallMs = 0;

void noteWorst(double stallMs) {
    worstStallMs = std::max(worstStallMs, stallMs);
}

// A counter per case ("stall_<prefix><name>_ms") and the worst of them under `worstName`.
template <typename Key, typename Name>
void reportLongest(benchmark::State& state, const QMap<Key, double>& longest, const QString& prefix,
                   Name name, const char* worstName) {
    double worst = 0;
    for (auto it = longest.cbegin(); it != longest.cend(); ++it) {
        state.counters[QStringLiteral("stall_%1%2_ms").arg(prefix, name(it.key())).toStdString()] =
            it.value();
        worst = std::max(worst, it.value());
    }
    state.counters[worstName] = worst;
}

// Shows the window and lets its first paint and the start's follow-up work settle.
void showAndSettle(CorvaneVPNApp& app) {
    PaintWatch paint(&app.mainWindow());
    bool refreshed = false;
    const QMetaObject::Connection ended = QObject::connect(&app.model(), &AppModel::refreshingChanged, [&] {
        refreshed = refreshed || !app.model().refreshing();
    });
    app.showMainWindow();
    waitForPaint(paint);
    // The refresh a shown signed-in window sends (and its failure against the out-of-reach service)
    // is the start's, not part of what a benchmark measures next.
    if (app.model().phase() == AppModel::Phase::ready)
        processUntil([&] { return refreshed; }, 5000);
    QObject::disconnect(ended);
    processFor(200);
}

// Waits until the screen's page (or any widget inside it) has painted, and a little more. A page
// shown on screen comes in over a few turns of the loop, so it may not exist yet.
void waitForPagePaint(const PaintWatch& paint) {
    waitForPaint(paint);
    processFor(100);
}

// Switches the shown window to the screen and waits until its page has painted and the work it
// queued has run; returns the longest stall meanwhile.
double switchStall(CorvaneVPNApp& app, Screen screen) {
    bench::StallMeter stalls;
    const PaintWatch paint(&app.mainWindow(), QStringLiteral("page.") + rawValue(screen));
    app.model().setScreen(screen);
    waitForPagePaint(paint);
    return stalls.longestMs();
}

void BM_PageSwitchStalls(benchmark::State& state) {
    const StallRun run;
    QMap<Screen, double> longest;
    double accountTabs = 0;
    for (auto _ : state) {
        CorvaneVPNApp app(previewOptions());
        showAndSettle(app);
        // Each page from another one, the first page last.
        const QList<Screen> cases = allCases<Screen>();
        QList<Screen> order = cases.mid(1);
        order.append(cases.front());
        for (const Screen screen : order)
            longest[screen] = std::max(longest.value(screen), switchStall(app, screen));
        // The account page's tabs, each from the one before.
        switchStall(app, Screen::user);
        for (const AccountTab tab : allCases<AccountTab>()) {
            auto* chip =
                app.mainWindow().findChild<QAbstractButton*>(QStringLiteral("account.tab.") + rawValue(tab));
            if (!chip)
                continue;
            bench::StallMeter stalls;
            chip->click();
            processFor(150);
            accountTabs = std::max(accountTabs, stalls.longestMs());
        }
    }
    reportLongest(
        state, longest, QString(), [](Screen screen) { return rawValue(screen); }, "page_switch_stall_ms");
    state.counters["stall_account_tab_ms"] = accountTabs;
    for (const double stall : longest)
        noteWorst(stall);
    noteWorst(accountTabs);
}
BENCHMARK(BM_PageSwitchStalls)->Unit(benchmark::kMillisecond)->Iterations(3);

// The settings window opened from the shown main window, then each of its tabs chosen (built on the
// first visit) until the tab's page has painted.
void BM_SettingsTabStalls(benchmark::State& state) {
    const StallRun run;
    double opening = 0;
    QMap<SettingsTab, double> longest;
    for (auto _ : state) {
        CorvaneVPNApp app(previewOptions());
        showAndSettle(app);
        SettingsWindow& window = app.settingsWindow();
        {
            bench::StallMeter stalls;
            PaintWatch paint(&window);
            window.present();
            waitForPaint(paint);
            processFor(100);
            opening = std::max(opening, stalls.longestMs());
        }
        auto* settings = qobject_cast<SettingsView*>(window.currentContent());
        if (!settings) {
            state.SkipWithError("no settings content");
            return;
        }
        for (const SettingsTab tab : {SettingsTab::general, SettingsTab::notifications, SettingsTab::network,
                                      SettingsTab::protection, SettingsTab::about, SettingsTab::user}) {
            bench::StallMeter stalls;
            settings->select(tab);
            // A first visit's page comes in a few turns later; its paint follows in a later one.
            processUntil([&] { return settings->page(tab) != nullptr; });
            if (QWidget* page = settings->page(tab)) {
                PaintWatch paint(page);
                waitForPaint(paint);
            }
            processFor(100);
            longest[tab] = std::max(longest.value(tab), stalls.longestMs());
        }
        window.hide();
    }
    state.counters["stall_open_settings_ms"] = opening;
    reportLongest(
        state, longest, QStringLiteral("settings_"),
        [](SettingsTab tab) { return SettingsTabs::rawValue(tab); }, "settings_tab_stall_ms");
}
BENCHMARK(BM_SettingsTabStalls)->Unit(benchmark::kMillisecond)->Iterations(3);

// A signed-out window: the address typed and sent through the sign-in screen (the preview's
// service is out of reach, so the screen shows its failure), then the session completes the way a
// verified code completes it, and the main window takes over until its page has painted.
void BM_SignInStall(benchmark::State& state) {
    const StallRun run;
    double sending = 0;
    double completing = 0;
    for (auto _ : state) {
        CorvaneVPNApp app(previewOptions(AppModel::Phase::signedOut));
        showAndSettle(app);

        auto* email = app.mainWindow().findChild<QLineEdit*>(QStringLiteral("email"));
        auto* proceed = app.mainWindow().findChild<QAbstractButton*>(QStringLiteral("continue"));
        if (!email || !proceed) {
            state.SkipWithError("no sign-in screen");
            return;
        }
        {
            bench::StallMeter stalls;
            email->insert(QStringLiteral("ada@example.com"));
            proceed->click();
            processUntil([proceed] { return proceed->isEnabled(); });
            processFor(100);
            sending = std::max(sending, stalls.longestMs());
        }
        {
            bench::StallMeter stalls;
            const PaintWatch paint(&app.mainWindow(), QStringLiteral("page.connect"));
            app.model().setPhase(AppModel::Phase::ready);
            waitForPagePaint(paint);
            completing = std::max(completing, stalls.longestMs());
        }
    }
    state.counters["stall_send_code_ms"] = sending;
    state.counters["stall_signed_in_ms"] = completing;
    noteWorst(sending);
    noteWorst(completing);
}
BENCHMARK(BM_SignInStall)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shown window connects (the preview's service is out of reach, so the connection ends failed
// once the simulated driver asks for its configuration), and the failure is dismissed by a
// disconnect.
void BM_ConnectStall(benchmark::State& state) {
    const StallRun run;
    double connecting = 0;
    double disconnecting = 0;
    for (auto _ : state) {
        CorvaneVPNApp app(previewOptions());
        showAndSettle(app);
        const auto settled = [&] {
            const ConnectionState& now = app.model().connectionState();
            return now.is<ConnectionState::Connected>() || now.is<ConnectionState::Failed>();
        };
        {
            bench::StallMeter stalls;
            app.model().toggleConnection();
            processUntil(settled);
            processFor(200);
            connecting = std::max(connecting, stalls.longestMs());
        }
        {
            bench::StallMeter stalls;
            app.model().disconnect();
            processUntil([&] { return app.model().connectionState().is<ConnectionState::Disconnected>(); });
            processFor(200);
            disconnecting = std::max(disconnecting, stalls.longestMs());
        }
    }
    state.counters["stall_connect_ms"] = connecting;
    state.counters["stall_disconnect_ms"] = disconnecting;
    noteWorst(connecting);
    noteWorst(disconnecting);
    // Runs last: the worst of every page switch, the sign-in and the connect.
    state.counters["worst_stall_ms"] = worstStallMs;
}
BENCHMARK(BM_ConnectStall)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
