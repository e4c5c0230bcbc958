/*
 * Records fatal signals as small text notes and sends them to the endpoint from a process that can
 * still run normally. start prepares fixed buffers, installs the handlers and queues
 * sendPendingReports; on a crash, onFatalSignal writes one note and lets the signal end the
 * process. A later start finds the note, and sendEach parses it, passes it through the hook and
 * the scrubbing, and posts it. The handler reads only handlerState, while reporterState keeps the
 * options and the sending flag for ordinary code.
 */
#include "CrashReporter/CrashReporter.h"

#include "CrashReporter/CrashScrub.h"
#include "HTTP/NetworkTransport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSysInfo>

#include <array>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvane::platform::crash {

namespace {

// Installing and removing both walk this list, so each handler replaced is also put back.
constexpr std::array<int, 6> fatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
// A longer note is parsed from its first 256 KiB; the keys come first, so only frames are lost.
constexpr qint64 maxNoteBytes = 256 * 1024;

// Everything the signal handler reads is prepared here beforehand, in fixed buffers.
struct HandlerState {
    // At most 2047 bytes of folder plus a file name of a few dozen fit the handler's 2200-byte
    // path.
    char folder[2048] = {};
    char release[256] = {};
    char environment[256] = {};
    // Indexed by signal number, hence NSIG entries and not six.
    struct sigaction previous[NSIG] = {};
    volatile sig_atomic_t installed = 0;
};
// A plain global, so the handler never runs into the first-use guard of a function-local static.
HandlerState handlerState;

struct ReporterState {
    std::optional<CrashReporterOptions> options;
    bool sending = false;
    // Must outlive installHandlers, since the kernel keeps the address for later signals.
    std::array<char, 64 * 1024> alternateStack{};
};
ReporterState& reporterState() {
    static ReporterState state;
    return state;
}

// Cuts the text to size - 1 bytes to leave room for the terminator: a 256-byte buffer holds at
// most 255 bytes. size must be at least 1.
void copyText(char* target, size_t size, const QByteArray& text) {
    // Notes are line based: a line break in a value would start a new key.
    QByteArray clean = text.left(static_cast<qsizetype>(size) - 1);
    clean.replace('\n', ' ');
    std::memcpy(target, clean.constData(), static_cast<size_t>(clean.size()));
    target[clean.size()] = '\0';
}

// --- async-signal-safe helpers ---

size_t textLength(const char* text) {
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void writeAll(int fd, const char* data, size_t size) {
    // write may take only part of the data, so the loop goes on with the rest. An error ends it
    // quietly, because the handler has nobody to tell.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, textLength(text));
}

// Writes a non-negative number in decimal into `buffer`; returns the text.
const char* decimal(long long value, char (&buffer)[24]) {
    // Digits are laid down from the back: for 11 they land at buffer[22] and buffer[21], and the
    // result points to buffer[21]. The text lives in the caller's buffer, so it must be used
    // before the next call with the same one.
    char* end = buffer + sizeof buffer - 1;
    *end = '\0';
    char* p = end;
    if (value < 0)
        value = 0;
    // Runs at least once, so that 0 gives "0" and not an empty text.
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && p > buffer);
    return p;
}

void writeLine(int fd, const char* key, const char* value) {
    writeText(fd, key);
    writeText(fd, " ");
    writeText(fd, value);
    writeText(fd, "\n");
}

void onFatalSignal(int signal, siginfo_t*, void*) {
    char number[24];
    char path[2200];
    size_t used = 0;
    auto append = [&](const char* text) {
        for (size_t i = 0; text[i] && used + 1 < sizeof path; ++i)
            path[used++] = text[i];
    };
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Time 1700000000 and process 4242 give "/crash-1700000000-4242.note" in the folder; sendEach
    // looks for exactly this pattern.
    append(handlerState.folder);
    append("/crash-");
    append(decimal(now.tv_sec, number));
    append("-");
    append(decimal(::getpid(), number));
    append(".note");
    path[used] = '\0';

    // O_EXCL refuses a path that already exists, so an earlier note is never overwritten. If
    // opening fails, the process still dies below, just without a note.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // This line and the keys below must match what fromCrashNote expects, and "backtrace" must
        // stay last, since everything after it is read as frames.
        writeText(fd, "corvane-crash-note 1\n");
        writeLine(fd, "signal", decimal(signal, number));
        writeLine(fd, "thread", decimal(static_cast<long long>(::syscall(SYS_gettid)), number));
        writeLine(fd, "time", decimal(now.tv_sec, number));
        writeLine(fd, "release", handlerState.release);
        writeLine(fd, "environment", handlerState.environment);
        writeText(fd, "backtrace\n");
        void* frames[64];
        // backtrace_symbols_fd writes straight to the descriptor, whereas backtrace_symbols would
        // allocate memory, which may hang if the crash hit inside malloc.
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Die of the same signal, as if nothing had caught it.
    struct sigaction fallback {};
    // The signal is blocked while its handler runs, so raise leaves it pending and the default
    // action strikes once the handler returns.
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void installHandlers(const CrashReporterOptions& options) {
    // The buffers are filled before any handler is installed, because a signal may arrive right
    // after sigaction.
    copyText(handlerState.folder, sizeof handlerState.folder, QFile::encodeName(options.reportFolder));
    copyText(handlerState.release, sizeof handlerState.release, options.release.toUtf8());
    copyText(handlerState.environment, sizeof handlerState.environment, options.environment.toUtf8());
    // The first backtrace() loads its unwinder; do it now, not inside the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    auto& stack = reporterState().alternateStack;
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    ::sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_ONSTACK moves the handler to the alternate stack; after a stack overflow the normal one
    // has no room left for it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals)
        ::sigaction(signal, &action, &handlerState.previous[signal]);
    handlerState.installed = 1;
}

void removeHandlers() {
    // Without this check, a close before any start would write the zeroed entries, meaning the
    // default action, over handlers set by others.
    if (!handlerState.installed)
        return;
    for (int signal : fatalSignals)
        ::sigaction(signal, &handlerState.previous[signal], nullptr);
    handlerState.installed = 0;
}

// The parameters are taken by value, so they live in the coroutine while it is suspended.
QCoro::Task<bool> post(std::shared_ptr<http::Transport> transport, QUrl endpoint, QByteArray body) {
    QString target = endpoint.path(QUrl::FullyEncoded);
    if (endpoint.hasQuery())
        target += QLatin1Char('?') + endpoint.query(QUrl::FullyEncoded);
    http::Request request{"POST",
                          endpoint.scheme(),
                          endpoint.authority(QUrl::FullyEncoded),
                          target,
                          {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}};
    try {
        QCoro::Task<http::ResponseAndBody> sending = transport->send(
            std::move(request), http::Body(std::move(body)), QUrl(), QStringLiteral("crashReport"), {});
        const http::ResponseAndBody answer = co_await std::move(sending);
        // Only 200 to 299 counts as delivered; for any other status the caller keeps the note.
        co_return answer.response.status >= 200 && answer.response.status < 300;
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace

QString CrashReporterOptions::defaultReportFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/corvanevpn/crash-reports");
}

bool CrashReporter::start(const std::function<void(CrashReporterOptions&)>& configure) {
    CrashReporterOptions options;
    if (configure)
        configure(options);
    // Returns before anything is touched, so a reporter that is already running carries on with
    // its old options.
    if (options.endpoint.isEmpty())
        return false;
    if (!options.transport)
        options.transport = std::make_shared<http::NetworkTransport>();
    // The folder holds backtraces: only this user may read it.
    QDir().mkpath(options.reportFolder);
    // Set separately because mkpath follows the umask and leaves the mode of an existing folder
    // alone.
    QFile::setPermissions(options.reportFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A second start must first put the old handlers back; otherwise onFatalSignal would be saved
    // as its own predecessor.
    close();
    installHandlers(options);
    // Moved only after installHandlers has read them, and stored before the queued call checks
    // isEnabled.
    reporterState().options = std::move(options);
    // Once the event loop runs; sending never fails and nobody waits for it.
    if (auto* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { sendPendingReports(); }, Qt::QueuedConnection);
    return true;
}

// Notes stay on disk for a later start, and a send in progress continues with its own copy of the
// options.
void CrashReporter::close() {
    removeHandlers();
    reporterState().options.reset();
}

bool CrashReporter::isEnabled() {
    return reporterState().options.has_value();
}

// The pointer leads into the shared state and is good only until close or the next start.
const CrashReporterOptions* CrashReporter::options() {
    auto& options = reporterState().options;
    return options ? &*options : nullptr;
}

QCoro::Task<int> CrashReporter::sendPendingReports() {
    // One sender at a time, so that no note goes out twice.
    if (!isEnabled() || reporterState().sending)
        co_return 0;
    // Set before the first suspension, so a call arriving while this one waits for an answer
    // returns 0.
    reporterState().sending = true;
    QCoro::Task<int> sending = sendEach(*reporterState().options);
    const int sent = co_await std::move(sending);
    reporterState().sending = false;
    co_return sent;
}

QCoro::Task<int> CrashReporter::sendEach(CrashReporterOptions options) {
    const QUrl endpoint(options.endpoint, QUrl::StrictMode);
    QDir folder(options.reportFolder);
    // Sorting by name puts older notes first as long as their times have equally many digits.
    const QStringList names = folder.entryList({QStringLiteral("crash-*.note")}, QDir::Files, QDir::Name);
    int sent = 0;
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const auto event = CrashEvent::fromCrashNote(file.read(maxNoteBytes));
        file.close();
        if (!event) {
            QFile::remove(path); // not a note of ours, or cut short: nothing to send
            continue;
        }
        CrashEvent filled = *event;
        filled.serverName = QSysInfo::machineHostName();
        filled.contexts = QJsonObject{
            {QStringLiteral("os"), QJsonObject{{QStringLiteral("name"), QSysInfo::kernelType()},
                                               {QStringLiteral("version"), QSysInfo::kernelVersion()}}}};
        // The hook may change the event or return nothing to drop it; without a hook it goes on
        // unchanged.
        std::optional<CrashEvent> outgoing = options.beforeSend
                                                 ? options.beforeSend(std::move(filled))
                                                 : std::optional<CrashEvent>(std::move(filled));
        // Whatever the hook left or added, no path or name of the person leaves unasked.
        if (outgoing && !options.sendDefaultPii)
            outgoing = withoutPersonalDetails(std::move(*outgoing), PersonalNames::current());
        if (!outgoing) {
            // A dropped event takes its note along, so the hook isn't asked about it again.
            QFile::remove(path);
            continue;
        }
        QCoro::Task<bool> posting = post(options.transport, endpoint,
                                         QJsonDocument(outgoing->toJson()).toJson(QJsonDocument::Compact));
        // The note goes only after a confirmed delivery; a failed one stays for the next attempt.
        if (co_await std::move(posting)) {
            QFile::remove(path);
            ++sent;
        }
    }
    co_return sent;
}

} // namespace corvane::platform::crash
