#pragma once

// Blocking work (the keychain, files) kept off the main thread.
//
// Threading: a SerialWorker runs its jobs one after another, in the order they were given, on a
// thread of its own. run() is called and awaited on the main thread, and the awaiting coroutine
// resumes there, through the main event loop, with the job's result or exception. A job touches
// only what it captured by value and objects that are themselves safe from any thread.

#include "Support/SharedOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

class SerialWorker {
public:
    SerialWorker();
    // Waits for the job that runs; jobs that have not started are dropped.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // The job's result, computed on the worker thread.
    template <typename T> QCoro::Task<T> run(std::function<T()> job);
    QCoro::Task<> run(std::function<void()> job);

    // Resumes once every job given before has ended.
    QCoro::Task<> drained();

    // Runs the job after those given before and blocks until it ends: for the synchronous calls
    // that must stay in order with the asynchronous ones. Never from a job.
    template <typename T> T runAndWait(std::function<T()> job);

private:
    // Runs `work` on the worker thread and blocks until it ended.
    void postAndWait(std::function<void()> work);
    // Runs `work` on the worker thread and then `done` on the main thread.
    void post(std::function<void()> work, std::function<void()> done);

    QObject m_receiver; // lives on the main thread; completions are delivered to it
    QThreadPool m_pool;
};

template <typename T> QCoro::Task<T> SerialWorker::run(std::function<T()> job) {
    SharedOutcome<T> outcome;
    auto result = std::make_shared<std::optional<T>>();
    auto error = std::make_shared<std::exception_ptr>();
    std::function<void()> work = [job = std::move(job), result, error] {
        try {
            result->emplace(job());
        } catch (...) {
            *error = std::current_exception();
        }
    };
    std::function<void()> done = [outcome, result, error]() mutable {
        if (*error)
            outcome.fail(*error);
        else
            outcome.succeed(std::move(**result));
    };
    post(std::move(work), std::move(done));
    auto waiting = outcome.wait();
    co_return co_await waiting;
}

template <typename T> T SerialWorker::runAndWait(std::function<T()> job) {
    std::optional<T> result;
    std::exception_ptr error;
    postAndWait([&] {
        try {
            result.emplace(job());
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

template <> inline void SerialWorker::runAndWait<void>(std::function<void()> job) {
    std::exception_ptr error;
    postAndWait([&] {
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (error)
        std::rethrow_exception(error);
}

} // namespace corvane
