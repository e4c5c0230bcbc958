/*
 * Awaits the job, keeps any exception as a pointer, and tests `flow` before reading `*current`,
 * since the counter may be a member of that flow.
 */
#include "SignIn/LatestJob.h"

namespace corvane {

QCoro::Task<> runLatestJob(QPointer<QObject> flow, const quint64* current, quint64 generation,
                           std::function<QCoro::Task<>()> job,
                           std::function<void(std::exception_ptr)> settle) {
    std::exception_ptr failure;
    try {
        QCoro::Task<> working = job();
        co_await std::move(working);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!flow || *current != generation)
        co_return;
    settle(failure);
}

} // namespace corvane
