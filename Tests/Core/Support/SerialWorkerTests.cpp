/*
 * Checks a worker that runs jobs one after another on a thread of its own and hands results and
 * exceptions back to the caller. Jobs made by Journal record their value and thread, then return
 * ten times the value, so a test can tell that a job ran from what its awaiter received. Results
 * come back either through an awaited task or directly from runAndWait().
 */
#include "Support/SerialWorker.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <stdexcept>

using namespace corvane;
using corvane::test::await;

namespace {

// What the jobs did, in order, and on which threads.
struct Journal {
    // Guards both lists, since jobs append on the worker's thread while the test reads them on its
    // own.
    QMutex mutex;
    QStringList entries;
    QList<QThread*> threads;

    std::function<int()> job(int value) {
        return [this, value] {
            const QMutexLocker lock(&mutex);
            entries.append(QString::number(value));
            threads.append(QThread::currentThread());
            return value * 10;
        };
    }
};

// All three jobs are handed over before the first is awaited, so their order comes from the worker
// and not from the awaiting. The thread is noted after the first and the last await, to show where
// the coroutine resumes.
QCoro::Task<QList<int>> runAll(SerialWorker& worker, Journal& journal, QList<QThread*>& resumedOn) {
    QCoro::Task<int> first = worker.run(journal.job(1));
    QCoro::Task<int> second = worker.run(journal.job(2));
    QCoro::Task<int> third = worker.run(journal.job(3));
    QList<int> results;
    results.append(co_await std::move(first));
    resumedOn.append(QThread::currentThread());
    results.append(co_await std::move(second));
    results.append(co_await std::move(third));
    resumedOn.append(QThread::currentThread());
    co_return results;
}

} // namespace

TEST(SerialWorker, RunsJobsInOrderOffTheMainThreadAndResumesOnIt) {
    SerialWorker worker;
    Journal journal;
    QList<QThread*> resumedOn;

    EXPECT_EQ(await(runAll(worker, journal, resumedOn)), (QList<int>{10, 20, 30}));

    EXPECT_EQ(journal.entries, (QStringList{"1", "2", "3"}));
    for (QThread* thread : journal.threads)
        EXPECT_NE(thread, QCoreApplication::instance()->thread());
    for (QThread* thread : resumedOn)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST(SerialWorker, AFailedJobFailsItsAwaiterAndTheNextJobsRun) {
    SerialWorker worker;
    Journal journal;
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void.
    std::function<int()> failing = []() -> int { throw std::runtime_error("locked"); };

    EXPECT_THROW(await(worker.run(std::move(failing))), std::runtime_error);
    // The worker must survive the exception: the same one now runs job 4 and returns 40.
    EXPECT_EQ(await(worker.run(journal.job(4))), 40);
    std::function<void()> failingWait = [] { throw std::logic_error("refused"); };
    EXPECT_THROW(worker.runAndWait<void>(std::move(failingWait)), std::logic_error);
}

TEST(SerialWorker, AWaitedJobRunsAfterTheJobsGivenBefore) {
    SerialWorker worker;
    Journal journal;
    QCoro::Task<int> queued = worker.run(journal.job(1));

    // Job 1 hasn't been awaited yet, but it was given first and so must have run by the time this
    // returns 20.
    EXPECT_EQ(worker.runAndWait(journal.job(2)), 20);

    {
        const QMutexLocker lock(&journal.mutex);
        EXPECT_EQ(journal.entries, (QStringList{"1", "2"}));
    }
    // The earlier result is kept in its task and can still be collected afterwards.
    EXPECT_EQ(await(std::move(queued)), 10);
}
