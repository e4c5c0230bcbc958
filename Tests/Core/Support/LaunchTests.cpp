/*
 * Checks what becomes of coroutines that are launched without anyone awaiting them: where their
 * failures go, and what happens when the object they work for is destroyed first. A SharedOutcome
 * serves as a gate, holding a coroutine suspended until the test calls succeed(), which resumes it
 * within that call. Tests can therefore destroy an object between suspension and resumption and
 * look at the effect on the next line. LogCapture shows whether a failure was logged, and the last
 * test covers waiting for unfinished work.
 */
#include "Support/SharedOutcome.h"
#include "Tasks/Launch.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace corvane;
using corvane::test::LogCapture;

namespace {

// Waits for the gate, then fails with a text that must never reach the log.
QCoro::Task<int> failAfter(SharedOutcome<int> gate) {
    auto waiting = gate.wait();
    co_await waiting;
    throw std::runtime_error("code 493817");
}

// The counterpart that succeeds: it returns the value the gate was opened with. The gate is taken
// by value, so the coroutine's frame holds its own copy while it is suspended.
QCoro::Task<int> valueAfter(SharedOutcome<int> gate) {
    auto waiting = gate.wait();
    co_return co_await waiting;
}

// A member-style coroutine: touches its object after each guarded suspension only.
struct Counter : QObject {
    int total = 0;
    bool finished = false;
    QCoro::Task<> addTwice(SharedOutcome<int> first, SharedOutcome<int> second) {
        // The guard stands between the wait and the next use of a member. If the object has gone
        // by then, the await throws and the line that changes the total is not reached.
        const int a = co_await guarded(this, valueAfter(first));
        total += a;
        const int b = co_await guarded(this, valueAfter(second));
        total += b;
        finished = true;
    }
};

// A view-style coroutine: its failure handler writes to the object.
struct Form : QObject {
    QString message;
    // ContextDestroyed has to be caught first and passed on. The general handler below would
    // otherwise take it for a failed submission and write the message into an object that no
    // longer exists.
    QCoro::Task<> submit(SharedOutcome<int> gate) {
        try {
            co_await guarded(this, failAfter(gate));
        } catch (const ContextDestroyed&) {
            throw;
        } catch (...) {
            message = QStringLiteral("Couldn't send it.");
        }
    }
};

// Picks out the launcher's own failure lines, so that other log output doesn't affect the checks.
QStringList failureLines(const LogCapture& log) {
    QStringList lines;
    for (const QString& line : log.lines())
        if (line.contains(QStringLiteral("A background task failed")))
            lines.append(line);
    return lines;
}

} // namespace

TEST(Launch, AFailureGoesToItsHandlerElseToTheLogWithoutItsText) {
    const LogCapture log;
    SharedOutcome<int> handled;
    std::exception_ptr seen;
    launch(failAfter(handled), nullptr, [&seen](std::exception_ptr error) { seen = error; });
    SharedOutcome<int> logged;
    launch(failAfter(logged));
    // Both coroutines are still suspended at their gates, so no failure can have been reported
    // yet.
    EXPECT_FALSE(seen);

    handled.succeed(1);
    logged.succeed(1);

    ASSERT_TRUE(seen);
    EXPECT_THROW(std::rethrow_exception(seen), std::runtime_error);
    const QStringList lines = failureLines(log);
    // Two coroutines failed but one line is expected, because the failure given to a handler is
    // not logged as well.
    ASSERT_EQ(lines.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(".tasks "))) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("493817"))) << lines[0].toStdString();
}

TEST(Launch, AContextThatWentAwayHearsOfNoFailure) {
    const LogCapture log;
    auto context = std::make_unique<QObject>();
    SharedOutcome<int> gate;
    bool called = false;
    launch(failAfter(gate), context.get(), [&called](std::exception_ptr) { called = true; });
    // The context goes before the gate opens, so the failure arises when there is nobody left to
    // tell. It then reaches neither the handler nor the log.
    context.reset();

    gate.succeed(1);

    EXPECT_FALSE(called);
    EXPECT_TRUE(failureLines(log).isEmpty());
}

TEST(Launch, AGuardedAwaitResumesOnlyWhileItsObjectLives) {
    const LogCapture log;
    {
        Counter counter;
        SharedOutcome<int> first, second;
        launch(counter.addTwice(first, second), &counter);
        first.succeed(2);
        second.succeed(3);
        // 2 from the first gate and 3 from the second, added without running the event loop.
        EXPECT_EQ(counter.total, 5);
        EXPECT_TRUE(counter.finished);
    }
    {
        // Destroyed while suspended: the coroutine unwinds at the next resumption without touching it.
        auto counter = std::make_unique<Counter>();
        SharedOutcome<int> first, second;
        launch(counter->addTwice(first, second), counter.get());
        first.succeed(2);
        EXPECT_EQ(counter->total, 2);
        // The coroutine is now suspended at its second guarded await, with a total of 2. Opening
        // the second gate makes it unwind, and that must not count as a failure in the log.
        counter.reset();
        second.succeed(3);
    }
    EXPECT_TRUE(failureLines(log).isEmpty());
}

TEST(Launch, AFailureAfterItsObjectWentAwayReachesNoHandlerOfIt) {
    const LogCapture log;
    {
        Form form;
        SharedOutcome<int> gate;
        launch(form.submit(gate), &form);
        gate.succeed(1);
        EXPECT_EQ(form.message, QStringLiteral("Couldn't send it."));
    }
    auto form = std::make_unique<Form>();
    SharedOutcome<int> gate;
    launch(form->submit(gate), form.get());
    form.reset();
    // The inner task fails with its own error after the form has gone. The form's handler must not
    // run for it, and nothing may be logged.
    gate.succeed(1);
    EXPECT_TRUE(failureLines(log).isEmpty());
}

// The end of a program waits for what it launched, with the events running, but only so long.
TEST(Launch, FinishingRunsTheEventsUntilTheLaunchedWorkEndedOrTheBoundPassed) {
    SharedOutcome<int> gate;
    // The count is compared with its value before the launch, so work left over from elsewhere
    // doesn't matter.
    const int before = launchedTasksUnderWay();
    launch(valueAfter(gate));
    EXPECT_EQ(launchedTasksUnderWay(), before + 1);
    // The gate is still closed, so the work can't end and the bound of 50 ms runs out.
    EXPECT_FALSE(finishLaunchedWork(std::chrono::milliseconds(50)));

    // The answer comes from the event loop that the wait runs.
    QTimer::singleShot(0, [gate]() mutable { gate.succeed(7); });
    EXPECT_TRUE(finishLaunchedWork(std::chrono::seconds(10)));
    EXPECT_EQ(launchedTasksUnderWay(), before);
}
