// Start-up of the application window, in-process and offscreen, against a fair floor: a bare
// window that shows the menus of the main window's first frame in a menu bar of Qt's own and draws
// its other texts in the same fonts, sizes and places, and nothing else (floor_ratio; goal: at most
// 1.3 times). The main side starts the program as its
// main does (Program::start: the single-instance claim with the brand fonts registered while the bus
// answers, the keychain read, the composition, signed out, against the development service); the
// floor registers only the faces its texts are drawn in. Both are removed again after
// each start, so that every start is cold for fonts. A second floor makes the same window wait, as
// the program does, for the session bus to grant it a name (floor_ratio_claim): a single-instance
// program can't show a window before it knows it is the only one. Both are timed to the end of the first
// frame's paint (first_frame_ms), and on the main thread's processor clock to the same end (frame_cpu_ms;
// cpu_ratio_claim against the claiming floor: the program's own work, whatever its other threads make
// the main one wait for); what a side queues behind its frame is not part of it. (The whole program
// against a bare one, each in a process of its own, memory included, is bench_program_start's.) Needs a
// session bus with a Secret Service: dbus-run-session -- scripts/with-keyring build/release/bin/bench_startup
//
// Counters: whether the web engine's library is mapped after a start, and the longest stall of the
// event loop (goal: one frame, 16 ms) while the started window switches to each page and account
// tab (until it has painted), while the settings window opens and shows each tab, while a
// signed-out window signs in, and while it connects, with the worst of page switches, sign-in and
// connect as one figure (worst_stall_ms). The stall benchmarks run over the preview model. The
// start itself runs on the event loop's thread, so its whole time is one stall: that is the start
// time above.
#include "../Tests/Support/AwaitTask.h"
#include "FirstFrameTexts.h"
#include "Views/Account/AccountPageTab.h"
#include "Views/Settings/SettingsTab.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/Program.h"
#include "Views/Shell/SettingsWindow.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Model/AppModel.h"
#include "Notifications/Screen.h"
#include "Shell/AppMover.h"

#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"
#include "Fonts/RegisterFonts.h"
#include "Kit/Look/Look.h"

#include "Bundle/Bundle.h"
#include "Tasks/Launch.h"

#include "DevServiceProcess.h"
#include "StallMeter.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <future>
#include <optional>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRawFont>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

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

// The brand font files, as the program finds them.
QStringList brandFontFiles() {
    return kitFontFiles(kitResources()) +
           Look::monoFontFiles(platform::Bundle::main().pathsForResources(QStringLiteral("ttf")));
}

// What the program registers at start: Program::start does so itself, again after each removal,
// while the bus answers its claim. The monospaced faces register themselves when first used.
void registerBrandFonts() {
    Corvane::registerSansFonts();
}

// After it, every start is cold for fonts.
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

// The development service for the program's starts, and the main bundle naming it, as an install
// in ~/Applications has it (the fonts, symbols and licences stay where the build put them).
class ProgramSetup {
public:
    ProgramSetup() {
        warmUp();
        const bench::ProgramService service = bench::startServiceForProgram(m_service);
        if (service.error) {
            m_error = service.error;
            return;
        }
        const QString programFolder = QCoreApplication::applicationDirPath();
        const QJsonObject info = bench::infoNamingService(programFolder, service.address);
        platform::Bundle::setMain(
            platform::Bundle(info, programFolder + QStringLiteral("/Resources"),
                             QDir::homePath() + QStringLiteral("/Applications/CorvaneVPN")));
    }
    ~ProgramSetup() {
        m_service.kill();
        m_service.waitForFinished(5000);
    }
    const char* error() const { return m_error; }

private:
    QProcess m_service;
    const char* m_error = nullptr;
};

ProgramSetup& programSetup() {
    static ProgramSetup instance;
    return instance;
}

// A frame's two clocks, started together: the wall's, and the main thread's time on a processor,
// which shows how much of the frame the thread spent waiting for others.
class FrameClock {
public:
    FrameClock() : m_cpuStartNs(threadCpuNs()) { m_wall.start(); }
    qint64 wallNs() const { return m_wall.nsecsElapsed(); }
    qint64 cpuNs() const { return threadCpuNs() - m_cpuStartNs; }

private:
    static qint64 threadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    QElapsedTimer m_wall;
    qint64 m_cpuStartNs;
};

// Notes when the first frame of a window (painted by a widget inside a window that `watched` takes)
// ended: the expose that paints it is delivered here in full, and what the window's owner queues
// behind its frame doesn't count, though the same turn of the loop may run it. A frame painted
// outside an expose ends with the next event after its paint.
class FirstFrameEnd : public QObject {
public:
    FirstFrameEnd(const FrameClock& clock, std::function<bool(QWidget*)> watched)
        : m_clock(clock), m_watched(std::move(watched)) {
        qApp->installEventFilter(this);
    }
    ~FirstFrameEnd() override { qApp->removeEventFilter(this); }
    FirstFrameEnd(const FirstFrameEnd&) = delete;
    FirstFrameEnd& operator=(const FirstFrameEnd&) = delete;

    bool painted() const { return m_endNs >= 0; }
    qint64 endNs() const { return m_endNs; }
    qint64 endCpuNs() const { return m_endCpuNs; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (painted())
            return false;
        if (event->type() == QEvent::Paint) {
            if (object->isWidgetType() && m_watched(static_cast<QWidget*>(object)->window()))
                m_paintSeen = true;
            return false;
        }
        if (m_delivering)
            return false;
        if (m_paintSeen) {
            end();
            return false;
        }
        if (event->type() != QEvent::Expose || !object->isWindowType())
            return false;
        m_delivering = true;
        qApp->notify(object, event);
        m_delivering = false;
        if (m_paintSeen)
            end();
        return true;
    }

private:
    void end() {
        m_endNs = m_clock.wallNs();
        m_endCpuNs = m_clock.cpuNs();
    }

    const FrameClock& m_clock;
    std::function<bool(QWidget*)> m_watched;
    bool m_paintSeen = false;
    bool m_delivering = false;
    qint64 m_endNs = -1;
    qint64 m_endCpuNs = 0;
};

// The mean frame of a benchmark's starts, on both clocks; a start that never painted counts to now.
class FrameMeans {
public:
    void add(const FirstFrameEnd& paint, const FrameClock& clock) {
        m_wallNs += paint.painted() ? paint.endNs() : clock.wallNs();
        m_cpuNs += paint.painted() ? paint.endCpuNs() : clock.cpuNs();
        ++m_count;
    }
    double wallNs() const { return m_count ? double(m_wallNs) / double(m_count) : 0; }
    double cpuNs() const { return m_count ? double(m_cpuNs) / double(m_count) : 0; }
    void report(benchmark::State& state) const {
        state.counters["first_frame_ms"] = wallNs() / 1e6;
        state.counters["frame_cpu_ms"] = cpuNs() / 1e6;
    }

private:
    qint64 m_wallNs = 0;
    qint64 m_cpuNs = 0;
    qint64 m_count = 0;
};

// The first frame of the main window of a program still to start.
class MainWindowPaint : public FirstFrameEnd {
public:
    explicit MainWindowPaint(const FrameClock& clock)
        : FirstFrameEnd(clock, [](QWidget* window) { return qobject_cast<MainWindow*>(window) != nullptr; }) {
    }
};

std::unique_ptr<Program> startProgram(MainWindowPaint& paint) {
    std::unique_ptr<Program> program = Program::start({QStringLiteral("CorvaneVPN")});
    if (program)
        processUntil([&] { return paint.painted(); });
    return program;
}

// As the program ends: the event loop's end announced, the program gone, then what it launched.
void endProgram(std::unique_ptr<Program> program) {
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finishLaunchedWork(std::chrono::seconds(10));
}

// The menus and texts of the main window's first frame, taken once from an untimed start.
const bench::DrawnFrame& firstFrame() {
    static const bench::DrawnFrame frame = [] {
        bench::DrawnFrame drawn;
        if (programSetup().error())
            return drawn;
        const FrameClock clock;
        MainWindowPaint paint(clock);
        std::unique_ptr<Program> program = startProgram(paint);
        if (program)
            drawn = bench::frameOf(program->app().mainWindow());
        endProgram(std::move(program));
        forgetFonts();
        return drawn;
    }();
    return frame;
}

// The brand font files that hold a face the texts are drawn in: a file of a family that has one
// file serves every weight of it (a variable font); of a family of many files, the file of the
// text's weight and slant.
QStringList facesOf(const QList<bench::DrawnText>& texts) {
    struct Face {
        QString file;
        QString family;
        int weight;
        bool italic;
    };
    QList<Face> faces;
    QHash<QString, int> filesOfFamily;
    for (const QString& file : brandFontFiles()) {
        const QRawFont raw(file, 12);
        faces.append({file, raw.familyName(), raw.weight(), raw.style() != QFont::StyleNormal});
        ++filesOfFamily[raw.familyName()];
    }
    QStringList used;
    for (const Face& face : std::as_const(faces)) {
        const bool drawn = std::any_of(texts.cbegin(), texts.cend(), [&](const bench::DrawnText& text) {
            return text.font.family() == face.family &&
                   (filesOfFamily.value(face.family) == 1 ||
                    (text.font.weight() == face.weight && text.font.italic() == face.italic));
        });
        if (drawn)
            used.append(face.file);
    }
    return used;
}

FrameMeans floorMeans;
FrameMeans claimingFloorMeans;

// A single-instance program's claim before its first frame, in Qt's own calls: an object and a
// name asked for on a worker thread, as the program's claim does, answered while the fonts register.
class FloorClaim {
public:
    FloorClaim() {
        m_asked = std::async(std::launch::async, [object = &m_object] {
            QDBusConnection bus = QDBusConnection::sessionBus();
            bus.registerObject(QLatin1String(kPath), object, QDBusConnection::ExportScriptableSlots);
            return bus.registerService(QLatin1String(kName));
        });
    }
    bool answer() { return m_asked.get(); }
    static void release() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(kPath));
        bus.unregisterService(QLatin1String(kName));
    }

private:
    static constexpr const char* kName = "com.hollin.corvanevpn.floor";
    static constexpr const char* kPath = "/floor";
    QObject m_object;
    std::future<bool> m_asked;
};

// The bare window's first frame; with `claims`, behind the claim.
FrameMeans floorFirstFrame(benchmark::State& state, bool claims) {
    const bench::DrawnFrame& frame = firstFrame();
    if (frame.texts.isEmpty() && frame.menus.isEmpty()) {
        state.SkipWithError(programSetup().error() ? programSetup().error() : "the first frame drew no text");
        return {};
    }
    const QStringList faces = facesOf(frame.texts + frame.barTexts);
    FrameMeans means;
    for (auto _ : state) {
        const FrameClock clock;
        std::optional<FloorClaim> claim;
        if (claims)
            claim.emplace();
        platform::FontManager::registerFontFiles(faces);
        if (claim && !claim->answer()) {
            state.SkipWithError("the bus refused the floor's name");
            break;
        }
        {
            bench::TextFloorWindow window(frame);
            window.resize(MainWindow::kDefaultSize);
            FirstFrameEnd paint(clock, [&window](QWidget* painted) { return painted == &window; });
            window.show();
            processUntil([&] { return paint.painted(); });
            means.add(paint, clock);
            state.PauseTiming();
        }
        if (claim)
            FloorClaim::release();
        forgetFonts();
        state.ResumeTiming();
    }
    means.report(state);
    state.counters["texts"] = double(frame.texts.size());
    state.counters["menus"] = double(frame.menus.size());
    state.counters["font_files"] = double(faces.size());
    return means;
}

void BM_FloorWindow(benchmark::State& state) {
    floorMeans = floorFirstFrame(state, false);
}
BENCHMARK(BM_FloorWindow)->Unit(benchmark::kMillisecond);

void BM_FloorWindowBehindClaim(benchmark::State& state) {
    claimingFloorMeans = floorFirstFrame(state, true);
}
BENCHMARK(BM_FloorWindowBehindClaim)->Unit(benchmark::kMillisecond);

void BM_MainWindow(benchmark::State& state) {
    if (programSetup().error()) {
        state.SkipWithError(programSetup().error());
        return;
    }
    // Every start registers the fonts itself, as a start of the program does.
    firstFrame();
    // Taken for a copy outside ~/Applications, the program would only offer to move itself.
    if (AppMover::isOutsideApplications()) {
        state.SkipWithError("the program took itself for a copy outside ~/Applications");
        return;
    }
    FrameMeans means;
    for (auto _ : state) {
        const FrameClock clock;
        MainWindowPaint paint(clock);
        std::unique_ptr<Program> program = startProgram(paint);
        means.add(paint, clock);
        state.PauseTiming();
        if (!program || !paint.painted()) {
            state.SkipWithError("the program didn't start");
            endProgram(std::move(program));
            break;
        }
        endProgram(std::move(program));
        forgetFonts();
        state.ResumeTiming();
    }
    const auto ratio = [](double mine, double floor) { return floor > 0 ? mine / floor : 0; };
    state.counters["floor_ratio"] = ratio(means.wallNs(), floorMeans.wallNs());
    state.counters["floor_ratio_claim"] = ratio(means.wallNs(), claimingFloorMeans.wallNs());
    // The main thread's share: what the program's own work costs, whatever the other threads wait for.
    state.counters["cpu_ratio_claim"] = ratio(means.cpuNs(), claimingFloorMeans.cpuNs());
    means.report(state);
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

namespace {

// Counts the main thread's wake-ups and names the timers (and sockets, and queued calls) behind them.
class WakeUps : public QObject {
public:
    WakeUps() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [this] { ++count; });
        qApp->installEventFilter(this);
    }
    ~WakeUps() override { qApp->removeEventFilter(this); }

    int count = 0;
    QMap<QString, int> timers;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            ++timers[nameOf(object) + intervalOf(object, static_cast<QTimerEvent*>(event)->timerId())];
        // What else wakes an idle thread: a socket with data, or a call queued from another thread.
        else if (event->type() == QEvent::SockAct)
            ++timers[QStringLiteral("socket of ") + nameOf(object)];
        else if (event->type() == QEvent::MetaCall)
            ++timers[QStringLiteral("queued call to ") + nameOf(object)];
        return false;
    }

private:
    // The timer's class, and the object that owns it when it has one.
    static QString nameOf(const QObject* object) {
        QString name = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            name += QLatin1Char('#') + object->objectName();
        if (const QObject* owner = object->parent())
            name += QStringLiteral(" in ") + QString::fromLatin1(owner->metaObject()->className());
        return name;
    }
    // The interval it was started with, which tells apart timers of the same class and no owner
    // (a QTimer held by value).
    static QString intervalOf(QObject* object, int timerId) {
        const QList<QAbstractEventDispatcher::TimerInfo> registered =
            QAbstractEventDispatcher::instance()->registeredTimers(object);
        for (const QAbstractEventDispatcher::TimerInfo& timer : registered)
            if (timer.timerId == timerId)
                return QStringLiteral(" (%1 ms)").arg(timer.interval);
        return {};
    }
};

// Waits, without turning the loop busily, until the start's refresh has ended: against the
// out-of-reach service it may take until the request's time-out, and its end is the start's work.
void waitForRefreshEnd(AppModel& model) {
    if (!model.refreshing())
        return;
    QEventLoop loop;
    QObject::connect(&model, &AppModel::refreshingChanged, &loop, [&] {
        if (!model.refreshing())
            loop.quit();
    });
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits, without turning the loop busily, until the turn of a minute is `ahead` away, so that what
// moves on the minute (the screens' clocks) falls inside the window measured next.
void waitForMinuteTurn(std::chrono::milliseconds ahead) {
    constexpr qint64 minute = 60'000;
    const qint64 intoMinute = QDateTime::currentMSecsSinceEpoch() % minute;
    const qint64 wait = (2 * minute - ahead.count() - intoMinute) % minute;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(wait), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    // A loop's quit leaves the dispatcher a wake-up of its own: taken here, so that the window
    // doesn't count it.
    QCoreApplication::processEvents();
}

// The signed-in, disconnected window left alone on the connect page, after a visit to every page:
// how often the main thread wakes up a second (goal: the one-second status poll alone) and, in the
// label, each timer that fired, with its interval, and how often. The turn of a minute falls in the
// middle of the window: what runs once a minute shows up in every run, not in one of twelve.
void BM_IdleWakeUps(benchmark::State& state) {
    const StallRun run;
    constexpr int seconds = 5;
    double perSecond = 0;
    QString named;
    // The requests the earlier cases' windows left to the out-of-reach service end first: each wakes
    // the thread when its time-out passes, which is theirs, not this window's idling.
    finishLaunchedWork(std::chrono::seconds(30));
    for (auto _ : state) {
        CorvaneVPNApp app(previewOptions());
        showAndSettle(app);
        // A person who looked at every page first and came back: the pages stay built, out of sight.
        for (const Screen screen : allCases<Screen>()) {
            app.model().setScreen(screen);
            processFor(200);
        }
        app.model().setScreen(Screen::connect);
        waitForRefreshEnd(app.model());
        processFor(1000);
        waitForMinuteTurn(std::chrono::milliseconds(seconds * 1000 / 2));
        WakeUps wakeUps;
        QEventLoop idle;
        QTimer::singleShot(std::chrono::seconds(seconds), &idle, &QEventLoop::quit);
        idle.exec();
        perSecond = double(wakeUps.count) / seconds;
        QStringList timers;
        for (auto it = wakeUps.timers.cbegin(); it != wakeUps.timers.cend(); ++it)
            timers.append(QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
        named = timers.join(QStringLiteral("; "));
    }
    state.counters["wakeups_per_second"] = perSecond;
    state.SetLabel(named.toStdString());
}
BENCHMARK(BM_IdleWakeUps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
