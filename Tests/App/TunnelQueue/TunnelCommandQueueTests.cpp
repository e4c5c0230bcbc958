/*
 * Checks the queue that runs tunnel commands one after another. Commands are coroutines that write
 * to a shared journal; a gate holds one of them open, so a test can look at the queue while others
 * wait behind it. Callers learn the outcome through a handle or, with performQueued, as a value or
 * an error. The deadline runs on a hand-moved clock, so a command can hang for 30 seconds without
 * the test doing so.
 */
#include "Tunnel/TunnelCommandQueue.h"

#include "Support/ManualClock.h"

#include "AwaitTask.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// A type of its own, so that errorOf can tell an expired deadline from an error the command itself
// threw.
struct DeadlineError : std::runtime_error {
    DeadlineError() : std::runtime_error("the tunnel did not answer in time") {}
};
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A door that a command waits at until the test opens it.
struct Gate {
    // Shared, because the handle a command waits on holds the same completion.
    std::shared_ptr<detail::CommandCompletion> door = std::make_shared<detail::CommandCompletion>();
    void open() { door->finish(); }
};

// What the commands did, in order, and the queue's count as each one started.
struct Journal {
    QStringList events;
    QList<qint64> pendingAtStart;
};

// The name and the gate are taken by value, so the coroutine keeps its own copies while it is
// suspended. The journal and the queue are plain pointers and have to outlive the step; a null
// queue skips the count.
QCoro::Task<> step(Journal* journal, TunnelCommandQueue* queue, QString name, std::shared_ptr<Gate> gate) {
    journal->events.append(QStringLiteral("start ") + name);
    if (queue)
        journal->pendingAtStart.append(queue->pending());
    if (gate) {
        const CommandHandle opened(gate->door);
        co_await opened;
    }
    journal->events.append(QStringLiteral("end ") + name);
}

QCoro::Task<> throwing(Journal* journal) {
    journal->events.append(QStringLiteral("throws"));
    throw DriverError("boom");
    // Never reached, but it makes this function a coroutine: the exception then lands in the task
    // instead of leaving the call itself.
    co_return;
}

QCoro::Task<int> startReturning(int value) {
    co_return value;
}

QCoro::Task<int> startFailing() {
    throw DriverError("the system refused the configuration");
    co_return 0;
}

// Fails only after its gate opens, so a test can let the deadline pass first and the real error
// come after it.
QCoro::Task<int> hangThenFail(std::shared_ptr<Gate> gate) {
    const CommandHandle opened(gate->door);
    co_await opened;
    throw DriverError("too late");
    co_return 0;
}

// Turns a handle into a task, which is what test::await takes. The handle is copied in and so
// stays valid while it waits.
QCoro::Task<> waitFor(CommandHandle handle) {
    co_await handle;
}

class TunnelCommandQueueTest : public ::testing::Test {
protected:
    CommandHandle enqueue(const char* name, std::shared_ptr<Gate> gate = nullptr) {
        const QString text = QString::fromLatin1(name);
        // The command runs later than this call, so the lambda keeps copies of the name and the
        // gate, and asks for the queue pointer only when the command starts.
        return queue->enqueue([this, text, gate] { return step(&journal, queue.get(), text, gate); });
    }
    void waitUntilStarted(const char* name) {
        const QString event = QStringLiteral("start ") + QString::fromLatin1(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return journal.events.contains(event); }, 5000)) << name;
    }

    ManualClock clock{QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC)};
    Journal journal;
    // The queue is declared last and so destroyed first, while the clock and the journal it works
    // with still exist.
    std::unique_ptr<TunnelCommandQueue> queue =
        std::make_unique<TunnelCommandQueue>(std::make_exception_ptr(DeadlineError()), 30s, clock);
};

} // namespace

TEST_F(TunnelCommandQueueTest, CommandsRunOneAtATimeInTheOrderTheyCame) {
    EXPECT_EQ(queue->pending(), 0);
    const auto gate = std::make_shared<Gate>();
    enqueue("first", gate); // dropped handles: the commands run all the same
    enqueue("second");
    const CommandHandle last = enqueue("third");
    EXPECT_TRUE(journal.events.isEmpty()) << "nothing runs inside enqueue";
    EXPECT_EQ(queue->pending(), 3);

    waitUntilStarted("first");
    // Gives the waiting commands a chance to start by mistake; without this turn of events the
    // check below would prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(journal.events, QStringList{"start first"}) << "the others wait while the first is suspended";
    EXPECT_FALSE(last.isFinished());

    gate->open();
    test::await(waitFor(last));
    EXPECT_EQ(journal.events, (QStringList{"start first", "end first", "start second", "end second",
                                           "start third", "end third"}));
    // The count includes the command that is starting: with three queued, the first sees 3 and the
    // last sees only itself.
    EXPECT_EQ(journal.pendingAtStart, (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(queue->pending(), 0);

    // Idle again: the next command runs at once.
    test::await(waitFor(enqueue("fourth")));
    EXPECT_EQ(journal.pendingAtStart.last(), 1);
    EXPECT_EQ(queue->pending(), 0);
}

TEST_F(TunnelCommandQueueTest, OutcomesComeBackThroughTheBoxAndAFailureDoesNotStopTheQueue) {
    const auto gate = std::make_shared<Gate>();
    // Holds the queue, so the commands below are lined up before any of them runs.
    enqueue("busy", gate);
    QCoro::Task<int> started = performQueued<int>(*queue, [] { return startReturning(7); });
    QCoro::Task<int> refused = performQueued<int>(*queue, [] { return startFailing(); });
    // The handle is dropped, so nobody receives this error, and the command after it still has to
    // run.
    queue->enqueue([this] { return throwing(&journal); });
    const CommandHandle after = enqueue("after");
    gate->open();

    EXPECT_EQ(test::await(std::move(started)), 7);
    EXPECT_EQ(std::string(test::errorOf<DriverError>(std::move(refused)).what()),
              "the system refused the configuration");
    test::await(waitFor(after));
    EXPECT_EQ(journal.events, (QStringList{"start busy", "end busy", "throws", "start after", "end after"}));
    EXPECT_EQ(queue->pending(), 0);

    ResultBox<void> box;
    EXPECT_THROW(box.value(), std::logic_error) << "an empty box is a fault, never a silent default";
}

TEST_F(TunnelCommandQueueTest, ACommandPastTheDeadlineFailsItsCallerAndTheQueueMovesOn) {
    const auto hung = std::make_shared<Gate>();
    const CommandHandle start = enqueue("start", hung);
    // Queued at the same moment as the hanging command. It still returns 1 after 30 seconds have
    // passed, so the deadline counts from when a command starts and not from when it is queued.
    QCoro::Task<int> startResult = performQueued<int>(*queue, [] { return startReturning(1); });
    const CommandHandle disconnect = enqueue("disconnect");
    waitUntilStarted("start");

    clock.advance(30s - 1ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(journal.events, QStringList{"start start"}) << "still within its deadline";
    EXPECT_EQ(queue->pending(), 3);

    // Completes the 30 seconds exactly; reaching the deadline is enough to expire.
    clock.advance(1ms);
    test::errorOf<DeadlineError>(waitFor(start));
    EXPECT_EQ(test::await(std::move(startResult)), 1) << "the next command ran";
    test::await(waitFor(disconnect));
    // "end start" is missing because the expired command is not ended by force; it stays suspended
    // at its gate.
    EXPECT_EQ(journal.events, (QStringList{"start start", "start disconnect", "end disconnect"}));
    EXPECT_EQ(queue->pending(), 0);

    // The late command may still end; nothing follows from it.
    hung->open();
    test::await(waitFor(enqueue("later")));
    EXPECT_TRUE(journal.events.contains("end start"));
    EXPECT_EQ(queue->pending(), 0);
    // The command has ended by now, yet its handle still gives the deadline error: the first
    // outcome stands.
    test::errorOf<DeadlineError>(waitFor(start));
}

TEST_F(TunnelCommandQueueTest, AThrowingCallPastTheDeadlineGivesTheDeadlineError) {
    const auto hung = std::make_shared<Gate>();
    QCoro::Task<int> stuck = performQueued<int>(*queue, [hung] { return hangThenFail(hung); });
    const CommandHandle next = enqueue("next");
    QCoreApplication::processEvents(); // the stuck call starts and its deadline runs from here
    clock.advance(30s);
    // The caller gets the deadline error although the call itself would later throw a DriverError.
    test::errorOf<DeadlineError>(std::move(stuck));
    test::await(waitFor(next));
    hung->open(); // its late failure goes nowhere
    test::await(waitFor(enqueue("after")));
    // The stuck call writes nothing to the journal, so only the commands behind it appear, in
    // order and undisturbed by the late failure.
    EXPECT_EQ(journal.events, (QStringList{"start next", "end next", "start after", "end after"}));
}

TEST_F(TunnelCommandQueueTest, CommandsStillRunInOrderAfterTheQueueIsGone) {
    const auto gate = std::make_shared<Gate>();
    // Given no queue pointer, because the second step starts after the queue is destroyed and must
    // not ask it for a count.
    queue->enqueue([this, gate] { return step(&journal, nullptr, QStringLiteral("first"), gate); });
    const CommandHandle second =
        queue->enqueue([this] { return step(&journal, nullptr, QStringLiteral("second"), nullptr); });
    waitUntilStarted("first");
    // Destroyed while the first command is suspended and the second has not started; both have to
    // finish without the queue object.
    queue.reset();
    gate->open();
    test::await(waitFor(second));
    EXPECT_EQ(journal.events, (QStringList{"start first", "end first", "start second", "end second"}));
}
