#include "Tasks/Launch.h"

#include "Tasks/FailureDescription.h"

#include "Bundle/Bundle.h"
#include "Log/Logger.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace corvane {

namespace {

const platform::Logger& tasksLog() {
    static const platform::Logger logger(
        platform::Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.hollin.corvanevpn")),
        QStringLiteral("tasks"));
    return logger;
}

std::atomic<int> underWay{0};

// Counts a launched task from its start until its frame goes, however it ends.
struct UnderWay {
    UnderWay() { ++underWay; }
    ~UnderWay() { --underWay; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
};

} // namespace

int launchedTasksUnderWay() {
    return underWay.load();
}

bool finishLaunchedWork(std::chrono::milliseconds within) {
    const QDeadlineTimer deadline(within);
    while (launchedTasksUnderWay() > 0) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(left));
        // Objects deleted later go now: a task may end when its object does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (launchedTasksUnderWay() > 0)
            QThread::msleep(std::min<qint64>(10, deadline.remainingTime()));
    }
    return true;
}

namespace detail {

QCoro::Task<> runLaunched(QCoro::Task<> task, QPointer<QObject> context, bool bound,
                          LaunchErrorHandler onError) {
    const UnderWay counted;
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (const ContextDestroyed&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || (bound && !context))
        co_return;
    if (onError) {
        try {
            onError(failure);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The text may name what the person typed; the log keeps it private.
    tasksLog().error(QStringLiteral("A background task failed: %1"),
                     {platform::privateValue(describe(failure))});
}

} // namespace detail

QCoro::Task<std::optional<std::exception_ptr>> outcomeOf(std::function<QCoro::Task<>()> work) {
    using Outcome = std::optional<std::exception_ptr>;
    Outcome outcome{std::exception_ptr()};
    try {
        QCoro::Task<> working = work();
        co_await std::move(working);
    } catch (const ContextDestroyed&) {
        outcome.reset();
    } catch (...) {
        outcome = std::current_exception();
    }
    // Returned as the optional itself: a bare exception_ptr would be taken for the task's own failure.
    co_return Outcome(outcome);
}

} // namespace corvane
