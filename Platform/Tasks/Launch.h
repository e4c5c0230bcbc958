#pragma once

// Work that nobody awaits. A Task dropped on the floor (or continued with .then()) loses its
// exception; every such start goes through launch() instead, which catches and logs each one.
//
// Threading: launch() and guarded() are used on the thread that owns `context` (for models and
// views, the main thread); the task resumes on that thread's event loop.

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

// What a guarded await throws when its object went away during the suspension: the coroutine
// unwinds without touching the object again. launch() ends quietly on it.
struct ContextDestroyed final : std::exception {
    const char* what() const noexcept override { return "the awaiting object was destroyed"; }
};

using LaunchErrorHandler = std::function<void(std::exception_ptr)>;

// Runs the work to its end and says how it ended: none when a guarded await inside found its object
// gone (nothing is left to report), else its failure, null when it succeeded.
QCoro::Task<std::optional<std::exception_ptr>> outcomeOf(std::function<QCoro::Task<>()> work);

namespace detail {
QCoro::Task<> runLaunched(QCoro::Task<> task, QPointer<QObject> context, bool bound,
                          LaunchErrorHandler onError);
template <typename T> QCoro::Task<> withoutValue(QCoro::Task<T> task) {
    co_await std::move(task);
}
} // namespace detail

// Starts `task` and lets it run to its end. A failure goes to `onError` when one is given, else to
// the log; never further. With a context, onError is only called while the context lives, and a
// ContextDestroyed failure is no failure at all.
template <typename T>
void launch(QCoro::Task<T> task, QObject* context = nullptr, LaunchErrorHandler onError = {}) {
    if constexpr (std::is_void_v<T>)
        detail::runLaunched(std::move(task), QPointer<QObject>(context), context != nullptr,
                            std::move(onError));
    else
        detail::runLaunched(detail::withoutValue(std::move(task)), QPointer<QObject>(context),
                            context != nullptr, std::move(onError));
}

// How many launched tasks have not ended yet. A task whose object went away ends at its next
// resumption; one still suspended when the process ends is work cut off.
int launchedTasksUnderWay();

// Runs the event loop until every launched task ended, for at most `within`; true when they all
// did. For the end of a program, once its objects went: work cut off by the process's end would
// keep what it holds (a request's access manager, and so its thread) running through the exit.
bool finishLaunchedWork(std::chrono::milliseconds within);

// Awaits a task on behalf of an object, and re-checks the object after the suspension, whether the
// task succeeded or failed: its result or its failure when the object still lives, else
// ContextDestroyed. In a member coroutine:
//     QCoro::Task<DeviceList> listing = m_api->listDevices();
//     const DeviceList list = co_await guarded(this, std::move(listing));
//     m_devices = list; // safe: `this` is alive here
// A catch-all around it lets ContextDestroyed pass first: `catch (const ContextDestroyed&) { throw; }`.
template <typename T> QCoro::Task<T> guarded(QObject* context, QCoro::Task<T> task) {
    const QPointer<QObject> alive(context);
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            throw ContextDestroyed();
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            throw ContextDestroyed();
        if (failure)
            std::rethrow_exception(failure);
        co_return std::move(*value);
    }
}

} // namespace corvane
