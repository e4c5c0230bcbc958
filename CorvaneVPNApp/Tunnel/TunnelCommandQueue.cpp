#include "Tunnel/TunnelCommandQueue.h"

#include "Log/Logger.h"

#include <QTimer>

#include <utility>

namespace corvane {

namespace {

const platform::Logger& queueLog() {
    static const platform::Logger log(QStringLiteral("com.hollin.corvanevpn.mac"), QStringLiteral("app"));
    return log;
}

// Resumes the awaiting coroutine from the event loop.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

void detail::CommandCompletion::finish(std::exception_ptr failure) {
    if (finished)
        return;
    finished = true;
    error = std::move(failure);
    // From the event loop, so that no waiter runs inside the command that just ended.
    for (const std::coroutine_handle<> waiter : std::exchange(waiters, {}))
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
}

struct TunnelCommandQueue::State {
    struct Entry {
        Command command;
        std::shared_ptr<detail::CommandCompletion> completion;
    };

    std::exception_ptr deadlineError;
    std::chrono::milliseconds deadline;
    Clock* clock;
    QList<Entry> waiting;
    bool running = false;
    qint64 pending = 0;
};

namespace {

// Runs the command to its end, whatever it throws, then sets `ended` and `settled`.
QCoro::Task<> watch(TunnelCommandQueue::Command command, std::shared_ptr<detail::CommandCompletion> ended,
                    std::shared_ptr<detail::CommandCompletion> settled) {
    try {
        co_await command();
    } catch (const std::exception& error) {
        queueLog().error(QStringLiteral("tunnel command failed: %1"),
                         {platform::publicValue(QString::fromUtf8(error.what()))});
    } catch (...) {
        queueLog().error(QStringLiteral("tunnel command failed"));
    }
    ended->finish();
    settled->finish();
}

// True when the command ended before the deadline. A command given up on goes on by itself.
QCoro::Task<bool> runWithDeadline(TunnelCommandQueue::Command command, std::chrono::milliseconds deadline,
                                  Clock& clock) {
    auto ended = std::make_shared<detail::CommandCompletion>();
    auto settled = std::make_shared<detail::CommandCompletion>();
    const std::unique_ptr<ClockTimer> timer = clock.makeTimer();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &ClockTimer::timeout, [settled] { settled->finish(); });
    // Dropping this task leaves the command running; its frame goes when it ends.
    const QCoro::Task<> watcher = watch(std::move(command), ended, settled);
    if (!ended->finished) {
        timer->start(deadline);
        const CommandHandle endedOrLate(settled);
        co_await endedOrLate;
    }
    co_return ended->finished;
}

QCoro::Task<> pump(std::shared_ptr<TunnelCommandQueue::State> state) {
    // The first command starts once its caller has its handle, never inside enqueue().
    co_await NextTurn{};
    while (!state->waiting.isEmpty()) {
        TunnelCommandQueue::State::Entry entry = state->waiting.takeFirst();
        const bool inTime =
            co_await runWithDeadline(std::move(entry.command), state->deadline, *state->clock);
        if (!inTime)
            queueLog().error(QStringLiteral("a tunnel command ran past its deadline; the next one starts"));
        --state->pending;
        entry.completion->finish(inTime ? nullptr : state->deadlineError);
    }
    state->running = false;
}

} // namespace

TunnelCommandQueue::TunnelCommandQueue(std::exception_ptr deadlineError, std::chrono::milliseconds deadline,
                                       Clock& clock)
    : m_state(std::make_shared<State>(State{std::move(deadlineError), deadline, &clock, {}, false, 0})) {}

TunnelCommandQueue::~TunnelCommandQueue() = default;

CommandHandle TunnelCommandQueue::enqueue(Command command) {
    auto completion = std::make_shared<detail::CommandCompletion>();
    ++m_state->pending;
    m_state->waiting.append(State::Entry{std::move(command), completion});
    if (!m_state->running) {
        m_state->running = true;
        // Holds the state, not the queue: what is enqueued runs even if the queue goes away.
        const QCoro::Task<> pumping = pump(m_state);
    }
    return CommandHandle(completion);
}

qint64 TunnelCommandQueue::pending() const {
    return m_state->pending;
}

} // namespace corvane
