#pragma once

#include "Support/Clock.h"

#include <QCoroTask>
#include <QList>
#include <QtGlobal>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

namespace corvane {

namespace detail {

// A one-shot event that coroutines wait for; they resume from the event loop once it is set.
struct CommandCompletion {
    bool finished = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    // Sets the event once; later calls do nothing.
    void finish(std::exception_ptr failure = nullptr);
};

} // namespace detail

// The end of one queued command, to await or to drop. Awaiting it resumes once the command has
// finished, or throws the queue's deadline error once the queue has given up on it. Copies share
// the one command.
class CommandHandle {
public:
    explicit CommandHandle(std::shared_ptr<detail::CommandCompletion> completion)
        : m_completion(std::move(completion)) {}

    bool isFinished() const { return m_completion->finished; }

    bool await_ready() const noexcept { return m_completion->finished; }
    void await_suspend(std::coroutine_handle<> waiter) const { m_completion->waiters.push_back(waiter); }
    void await_resume() const {
        if (m_completion->error)
            std::rethrow_exception(m_completion->error);
    }

private:
    std::shared_ptr<detail::CommandCompletion> m_completion;
};

// Runs the tunnel commands one at a time, strictly in the order they were enqueued, however
// long each suspends. A command can't fail and isn't cancelled with its caller. One that runs
// past the deadline is given up on: whoever awaits it gets the deadline error, and the next
// command starts, so that a hung start never holds a disconnect back. Main thread only.
class TunnelCommandQueue {
public:
    using Command = std::function<QCoro::Task<>()>;

    // Long enough for a real start: activation, saving the configuration, a stop that falls back
    // to polling and the new start.
    static constexpr std::chrono::milliseconds defaultDeadline{std::chrono::seconds(60)};

    explicit TunnelCommandQueue(std::exception_ptr deadlineError,
                                std::chrono::milliseconds deadline = defaultDeadline,
                                Clock& clock = systemClock());
    TunnelCommandQueue(const TunnelCommandQueue&) = delete;
    TunnelCommandQueue& operator=(const TunnelCommandQueue&) = delete;
    // Commands already enqueued still run, in order.
    ~TunnelCommandQueue();

    CommandHandle enqueue(Command command);
    // Commands enqueued and not yet finished, the running one included.
    qint64 pending() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// The outcome of a throwing call made inside a queued command: absent until the command has run.
template <typename T> class ResultBox {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<std::variant<Value, std::exception_ptr>> result;

    // The value, or the error rethrown.
    Value value() const {
        if (!result)
            throw std::logic_error("the queued command has not filled its result");
        if (const auto* error = std::get_if<std::exception_ptr>(&*result))
            std::rethrow_exception(*error);
        return std::get<Value>(*result);
    }

    // Runs the operation and keeps its value or its error; never throws.
    static QCoro::Task<> fill(std::shared_ptr<ResultBox> box, std::function<QCoro::Task<T>()> operation) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await operation();
                box->result.emplace(std::monostate{});
            } else {
                Value value = co_await operation();
                box->result.emplace(std::in_place_index<0>, std::move(value));
            }
        } catch (...) {
            box->result.emplace(std::in_place_index<1>, std::current_exception());
        }
    }
};

// Runs a throwing operation as a queued command and passes on its value or its error, or the
// queue's deadline error when the queue gave up on it.
template <typename T>
QCoro::Task<T> performQueued(TunnelCommandQueue& queue, std::function<QCoro::Task<T>()> operation) {
    auto box = std::make_shared<ResultBox<T>>();
    const TunnelCommandQueue::Command command = [box, operation] {
        return ResultBox<T>::fill(box, operation);
    };
    const CommandHandle handle = queue.enqueue(command);
    co_await handle;
    if constexpr (std::is_void_v<T>)
        box->value();
    else
        co_return box->value();
}

} // namespace corvane
