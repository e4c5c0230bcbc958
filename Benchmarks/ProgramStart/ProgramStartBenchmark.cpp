// Each start in a process of its own, on the offscreen platform: the program as a person has it
// installed in ~/Applications (its own composition from its own main, signed out, against the
// development service) beside a bare Qt Widgets program that shows a window of the size the program's
// first painted window has, with the texts that frame shows (its menu bar, and labels in Qt's default
// font for the rest: what the program draws in its own fonts and look is its own work), and beside the
// same bare program with the window left empty (the *_empty figures), which never starts the text
// machinery at all, and beside the bare program with its texts that also sends, through Qt's own
// network access, the one request the program's signed-out start sends (the version check, to the
// same service; the *_request figures): Qt Network and what it loads are work no start that checks
// its version can skip. For each: the time from the process's start (just before it is
// spawned) to the end of its first paint (start_to_paint_ms; a preloaded probe notes it inside the process),
// the processor time the process used until then, all its threads (start_cpu_ms), and its resident memory
// one second after that paint (rss_mb). The program's side reports its medians over the bare side's of the
// same run (start_ratio, cpu_ratio, rss_ratio; over the empty window's: start_ratio_empty, ...). Compare the
// two with
// --benchmark_enable_random_interleaving=true; on a busy machine the wall-clock start_ratio swings with the
// other work, while cpu_ratio and rss_ratio hold.
//
// Needs a session bus with a Secret Service holding nothing of the program, so that it starts
// signed out and alone: dbus-run-session -- scripts/with-keyring build/release/bin/bench_program_start
// CORVANE_BENCH_PROGRAM names another program file to measure (an installed one, or an older build).
#include "../DevServiceProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

using namespace corvane;

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The resident memory of a running process, from its status.
double residentMegabytes(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Measured {
    double startToPaintMs = 0;
    double cpuMs = 0;
    double residentMb = 0;
    QSize window;
};

struct Paint {
    qint64 atNs = 0;
    QSize window;
    qint64 cpuNs = 0;
};

// What a program's first frame shows, as the bare program's arguments after the size.
struct FirstFrame {
    QSize window;
    QStringList texts;
};

// One private home with the program installed in it, the development service and the environment
// both sides start in.
class Setup {
public:
    Setup() {
        static int argc = 1;
        static char name[] = "bench_program_start";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
        const QString bin = QCoreApplication::applicationDirPath();
        m_probe = bin + QStringLiteral("/floor_first_paint_probe.so");
        m_bare = bin + QStringLiteral("/floor_bare_window");
        m_bareWithRequest = bin + QStringLiteral("/floor_bare_window_request");
        const QByteArray named = qgetenv("CORVANE_BENCH_PROGRAM");
        const QString built =
            named.isEmpty() ? bin + QStringLiteral("/CorvaneVPN") : QFile::decodeName(named);
        const bench::ProgramService service = bench::startServiceForProgram(m_service);
        if (service.error) {
            m_error = service.error;
            return;
        }
        m_program = install(built, service.address);
        // The address the program's version check asks (below the API base).
        m_startRequest = service.address.toString() + QStringLiteral("/apps/linux/versions");
        if (m_program.isEmpty())
            m_error = "the program couldn't be installed into the private home";
        for (const char* folder : {"config", "data"})
            QDir().mkpath(m_home.filePath(QString::fromLatin1(folder)));
    }
    ~Setup() {
        m_service.kill();
        m_service.waitForFinished(5000);
    }

    const char* error() const { return m_error; }
    const QString& program() const { return m_program; }
    const QString& bare() const { return m_bare; }
    const QString& bareWithRequest() const { return m_bareWithRequest; }
    const QString& startRequest() const { return m_startRequest; }

    // Starts the program, waits for its first paint and one second more, reads its memory and
    // ends it with everything it started. With `texts`, the probe also writes there what the first
    // frame shows (an untimed start: that costs the program time before its paint is noted).
    std::optional<Measured> measure(const QString& program, const QStringList& arguments,
                                    QStringList* texts = nullptr) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return std::nullopt;
        int textEnds[2] = {-1, -1};
        if (texts && ::pipe2(textEnds, O_CLOEXEC | O_NONBLOCK) != 0)
            return std::nullopt;
        // Only the writing ends go to the child, under numbers of their own.
        const int childEnd = ::fcntl(pipeEnds[1], F_DUPFD, 10);
        const int childTextEnd = texts ? ::fcntl(textEnds[1], F_DUPFD, 10) : -1;
        std::vector<std::string> environment = environmentFor(childEnd, childTextEnd);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string path = QFile::encodeName(program).toStdString();
        std::vector<std::string> args{path};
        for (const QString& argument : arguments)
            args.push_back(argument.toStdString());
        std::vector<char*> argv;
        for (std::string& argument : args)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t pid = 0;
        const qint64 started = monotonicNs();
        const int spawned = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        ::close(childEnd);
        ::close(pipeEnds[1]);
        if (texts) {
            ::close(childTextEnd);
            ::close(textEnds[1]);
        }
        std::optional<Measured> measured;
        if (spawned == 0) {
            if (const std::optional<Paint> painted = readPaint(pipeEnds[0])) {
                if (texts)
                    *texts = readTexts(textEnds[0]);
                measured = Measured{double(painted->atNs - started) / 1e6, double(painted->cpuNs) / 1e6, 0,
                                    painted->window};
                const timespec second{1, 0};
                nanosleep(&second, nullptr);
                measured->residentMb = residentMegabytes(pid);
            }
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(pipeEnds[0]);
        if (texts)
            ::close(textEnds[0]);
        waitForNameReleased();
        return measured;
    }

private:
    // The program and what its bundle lists, as an install lays them out; the program a copy (it
    // finds its bundle beside its own file), the rest linked, Info.json naming the service.
    QString install(const QString& built, const QUrl& service) {
        const QDir from = QFileInfo(built).absoluteDir();
        const QString folder = m_home.filePath(QStringLiteral("Applications/CorvaneVPN"));
        QDir().mkpath(folder);
        const QString program = folder + QStringLiteral("/CorvaneVPN");
        if (!QFile::copy(built, program))
            return {};
        QFile manifest(from.filePath(QStringLiteral("Bundle.manifest")));
        QStringList entries{QStringLiteral("Resources"), QStringLiteral("corvane-web-engine.so")};
        if (manifest.open(QIODevice::ReadOnly))
            entries = QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& entry : std::as_const(entries))
            if (entry != QStringLiteral("CorvaneVPN") && entry != QStringLiteral("Info.json"))
                QFile::link(from.filePath(entry), folder + QLatin1Char('/') + entry);
        const QJsonObject info = bench::infoNamingService(from.absolutePath(), service);
        if (info.isEmpty())
            return {};
        m_identifier = info.value(QStringLiteral("CFBundleIdentifier")).toString();
        QFile written(folder + QStringLiteral("/Info.json"));
        if (!written.open(QIODevice::WriteOnly) || written.write(QJsonDocument(info).toJson()) < 0)
            return {};
        return program;
    }

    std::vector<std::string> environmentFor(int paintFd, int textsFd) const {
        const QByteArray home = QFile::encodeName(m_home.path());
        std::vector<std::pair<std::string, std::string>> set{
            {"HOME", home.toStdString()},
            {"XDG_CONFIG_HOME", home.toStdString() + "/config"},
            {"XDG_DATA_HOME", home.toStdString() + "/data"},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"LD_PRELOAD", QFile::encodeName(m_probe).toStdString()},
            {"CORVANE_BENCH_PAINT_FD", std::to_string(paintFd)},
        };
        if (textsFd >= 0)
            set.emplace_back("CORVANE_BENCH_TEXTS_FD", std::to_string(textsFd));
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text(*entry);
            const std::string name = text.substr(0, text.find('='));
            if (name != "CORVANE_BENCH_TEXTS_FD" &&
                std::none_of(set.begin(), set.end(), [&](const auto& pair) { return pair.first == name; }))
                environment.push_back(text);
        }
        for (const auto& [name, value] : set)
            environment.push_back(name + '=' + value);
        return environment;
    }

    // What the probe wrote, or none when the process painted nothing within twenty seconds.
    static std::optional<Paint> readPaint(int fd) {
        std::string line;
        const QDeadlineTimer deadline(20000);
        while (line.find('\n') == std::string::npos) {
            pollfd watched{fd, POLLIN, 0};
            if (::poll(&watched, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) <= 0)
                return std::nullopt;
            char buffer[64];
            const ssize_t got = ::read(fd, buffer, sizeof(buffer));
            if (got <= 0)
                return std::nullopt;
            line.append(buffer, size_t(got));
        }
        const QList<QByteArray> fields = QByteArray::fromStdString(line).trimmed().split(' ');
        if (fields.size() != 5 || fields[0] != "paint")
            return std::nullopt;
        return Paint{fields[1].toLongLong(), QSize(fields[2].toInt(), fields[3].toInt()),
                     fields[4].toLongLong()};
    }

    // The probe wrote every text before it noted the paint, so the pipe holds them all by now.
    static QStringList readTexts(int fd) {
        QByteArray written;
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof(buffer))) > 0;)
            written.append(buffer, got);
        QStringList arguments;
        for (const QByteArray& field : written.simplified().split(' '))
            if (!field.isEmpty())
                arguments.append(QString::fromLatin1(field));
        return arguments;
    }

    // The program holds its single-instance name (its bundle identifier) on the bus; the next start
    // must find it free.
    void waitForNameReleased() const {
        QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
        const QDeadlineTimer deadline(5000);
        while (names && !m_identifier.isEmpty() && names->isServiceRegistered(m_identifier) &&
               !deadline.hasExpired())
            QThread::msleep(5);
    }

    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_home;
    QProcess m_service;
    QString m_probe;
    QString m_bare;
    QString m_bareWithRequest;
    QString m_startRequest;
    QString m_program;
    QString m_identifier;
    const char* m_error = nullptr;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

struct Side {
    std::vector<double> startMs;
    std::vector<double> cpuMs;
    std::vector<double> residentMb;
};

Side emptySide;
Side bareSide;
Side requestSide;
Side programSide;

// The program's first painted window and its texts, from an untimed start of it (which also brings
// the files it reads into the page cache, as the other untimed starts do for each side).
const FirstFrame& programFirstFrame() {
    static const FirstFrame frame = [] {
        FirstFrame seen;
        const std::optional<Measured> measured =
            setup().error() ? std::nullopt : setup().measure(setup().program(), {}, &seen.texts);
        if (measured)
            seen.window = measured->window;
        return seen;
    }();
    return frame;
}

// Starts the side once untimed, then once per iteration.
void run(benchmark::State& state, const QString& program, const QStringList& arguments, Side& side) {
    Setup& s = setup();
    if (s.error()) {
        state.SkipWithError(s.error());
        return;
    }
    if (programFirstFrame().window.isEmpty() || !s.measure(program, arguments)) {
        state.SkipWithError("the process painted nothing");
        return;
    }
    Side now;
    for (auto _ : state) {
        const std::optional<Measured> measured = s.measure(program, arguments);
        if (!measured) {
            state.SkipWithError("the process painted nothing");
            return;
        }
        state.SetIterationTime(measured->startToPaintMs / 1000.0);
        now.startMs.push_back(measured->startToPaintMs);
        now.cpuMs.push_back(measured->cpuMs);
        now.residentMb.push_back(measured->residentMb);
    }
    side = now;
    state.counters["start_to_paint_ms"] = median(side.startMs);
    state.counters["start_cpu_ms"] = median(side.cpuMs);
    state.counters["rss_mb"] = median(side.residentMb);
}

QStringList bareArguments(bool withTexts) {
    const FirstFrame& frame = programFirstFrame();
    QStringList arguments{QString::number(frame.window.width()), QString::number(frame.window.height())};
    if (withTexts)
        arguments += frame.texts;
    return arguments;
}

void BM_EmptyWindowStart(benchmark::State& state) {
    run(state, setup().bare(), bareArguments(false), emptySide);
}
BENCHMARK(BM_EmptyWindowStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_BareProgramStart(benchmark::State& state) {
    run(state, setup().bare(), bareArguments(true), bareSide);
    state.counters["texts"] = double(programFirstFrame().texts.count(QStringLiteral("text")));
    state.counters["menus"] = double(programFirstFrame().texts.count(QStringLiteral("menu")));
}
BENCHMARK(BM_BareProgramStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_BareProgramWithRequestStart(benchmark::State& state) {
    run(state, setup().bareWithRequest(),
        bareArguments(true) +
            QStringList{QStringLiteral("get"),
                        QString::fromLatin1(setup().startRequest().toUtf8().toPercentEncoding())},
        requestSide);
}
BENCHMARK(BM_BareProgramWithRequestStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void ratios(benchmark::State& state, const Side& floor, const char* suffix) {
    if (floor.startMs.empty() || programSide.startMs.empty())
        return;
    const std::string end(suffix);
    state.counters["start_ratio" + end] = median(programSide.startMs) / median(floor.startMs);
    state.counters["cpu_ratio" + end] = median(programSide.cpuMs) / median(floor.cpuMs);
    state.counters["rss_ratio" + end] = median(programSide.residentMb) / median(floor.residentMb);
}

void BM_ProgramStart(benchmark::State& state) {
    run(state, setup().program(), {}, programSide);
    ratios(state, bareSide, "");
    ratios(state, emptySide, "_empty");
    ratios(state, requestSide, "_request");
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
