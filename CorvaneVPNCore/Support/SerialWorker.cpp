#include "Support/SerialWorker.h"

#include <QSemaphore>

namespace corvane {

SerialWorker::SerialWorker() {
    // One thread: jobs run in the order they were posted, so a write is never overtaken by a later
    // read or delete of the same item.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(30'000);
}

SerialWorker::~SerialWorker() {
    m_pool.clear();
    m_pool.waitForDone();
}

void SerialWorker::post(std::function<void()> work, std::function<void()> done) {
    QObject* receiver = &m_receiver;
    m_pool.start([receiver, work = std::move(work), done = std::move(done)]() mutable {
        work();
        QMetaObject::invokeMethod(receiver, std::move(done), Qt::QueuedConnection);
    });
}

void SerialWorker::postAndWait(std::function<void()> work) {
    QSemaphore finished;
    m_pool.start([&finished, &work] {
        work();
        finished.release();
    });
    finished.acquire();
}

QCoro::Task<> SerialWorker::run(std::function<void()> job) {
    // A Task cannot carry std::monostate; any small value will do.
    std::function<bool()> wrapped = [job = std::move(job)] {
        job();
        return true;
    };
    QCoro::Task<bool> running = run<bool>(std::move(wrapped));
    co_await std::move(running);
}

QCoro::Task<> SerialWorker::drained() {
    std::function<void()> nothing = [] {};
    QCoro::Task<> running = run(std::move(nothing));
    co_await std::move(running);
}

} // namespace corvane
