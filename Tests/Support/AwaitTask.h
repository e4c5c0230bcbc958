#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace corvane::test {

// Raised when a task doesn't finish in time; the test fails with it.
struct TaskTimeout : std::runtime_error {
    TaskTimeout() : std::runtime_error("the task did not finish before the time-out") {}
};

namespace detail {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <> struct Outcome<void> {
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->loop)
        outcome->loop->quit();
}

} // namespace detail

// Runs a task on the event loop to its end and returns its value or rethrows its exception;
// throws TaskTimeout when it is still running after `timeout`.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto outcome = std::make_shared<detail::Outcome<T>>();
    QEventLoop loop;
    outcome->loop = &loop;
    auto driver = detail::drive<T>(std::move(task), outcome);
    if (!outcome->done) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeout);
        loop.exec();
    }
    outcome->loop = nullptr;
    if (!outcome->done)
        throw TaskTimeout();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

// The error of type E that a task fails with; throws (failing the test) when it ends otherwise.
template <typename E, typename T> E errorOf(QCoro::Task<T> task) {
    try {
        test::await(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (const std::exception& other) {
        throw std::logic_error(std::string("the task failed with another error: ") + typeid(other).name() +
                               ": " + other.what());
    }
    throw std::logic_error(std::string("the task did not fail with ") + typeid(E).name());
}

} // namespace corvane::test
