/*
 * Checks timers, sleeps and date arithmetic, mostly without real waiting: a ManualClock begins at
 * a fixed date and moves when a test advances it, and due timers fire inside that call. Firings
 * logs each timeout it watches with the clock's reading, so one entry proves both order and time.
 * A sleeping coroutine needs one more step, since it resumes through the event loop after the
 * clock has moved. The system clock's timers run in real time, so that test has to wait for them.
 * The last test covers conversion between dates and seconds, including values far too large for a
 * date.
 */
#include "Support/Clock.h"
#include "Support/ManualClock.h"
#include "Support/TimeInterval.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <limits>
#include <string>
#include <vector>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

const QDateTime start(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

// What fired, with the clock's reading at that moment in milliseconds after the start.
struct Firings {
    std::vector<std::pair<std::string, qint64>> log;

    // The connection has no context object and holds this object and the clock by reference, so
    // both must still exist whenever the timer fires. Reading the clock inside the handler shows
    // that it stands at the timer's own due time, not yet at the target of the advance.
    void watch(ManualClock& clock, ClockTimer& timer, const std::string& name) {
        QObject::connect(&timer, &ClockTimer::timeout,
                         [this, &clock, name] { log.emplace_back(name, start.msecsTo(clock.now())); });
    }
};

} // namespace

TEST(ManualClock, FiresDueTimersInOrderAtTheirOwnTime) {
    ManualClock clock(start);
    Firings firings;
    const auto repeating = clock.makeTimer();
    const auto once = clock.makeTimer();
    const auto sameTime = clock.makeTimer();
    once->setSingleShot(true);
    sameTime->setSingleShot(true);
    firings.watch(clock, *repeating, "repeating");
    firings.watch(clock, *once, "once");
    firings.watch(clock, *sameTime, "sameTime");
    repeating->start(1000ms);
    once->start(2500ms);
    sameTime->start(2000ms);
    EXPECT_EQ(clock.activeTimerCount(), 3);

    clock.advance(999ms);
    EXPECT_TRUE(firings.log.empty());
    EXPECT_EQ(clock.now(), start.addMSecs(999));

    // This single step goes from 999 to 3000 ms and so crosses several due times. At 2000 ms two
    // timers are due: sameTime was started at 0, while repeating last fired at 1000, so sameTime
    // goes first.
    clock.advance(2001ms);
    using F = std::pair<std::string, qint64>;
    EXPECT_EQ(firings.log, (std::vector<F>{{"repeating", 1000},
                                           {"sameTime", 2000},
                                           {"repeating", 2000},
                                           {"once", 2500},
                                           {"repeating", 3000}}))
        << "at the same time, in the order they were started or last fired";
    EXPECT_EQ(clock.now(), start.addMSecs(3000));
    EXPECT_FALSE(once->isActive());
    EXPECT_TRUE(repeating->isActive());
    EXPECT_EQ(clock.activeTimerCount(), 1);

    repeating->stop();
    // With no timer active, advancing still moves the time by the full hour and adds nothing to
    // the five entries.
    clock.advance(1h);
    EXPECT_EQ(firings.log.size(), 5);
    EXPECT_EQ(clock.now(), start.addMSecs(3000 + 3600000));
}

TEST(ManualClock, TimersChangedWhileFiringTakePartAtOnce) {
    ManualClock clock(start);
    Firings firings;
    const auto first = clock.makeTimer();
    // Not const, unlike the other timers, because a handler below destroys it by resetting the
    // pointer.
    auto second = clock.makeTimer();
    first->setSingleShot(true);
    second->setSingleShot(true);
    firings.watch(clock, *first, "first");
    firings.watch(clock, *second, "second");
    // The first firing starts the second, and the second restarts itself once.
    QObject::connect(first.get(), &ClockTimer::timeout, [&] { second->start(500ms); });
    int restarts = 0;
    QObject::connect(second.get(), &ClockTimer::timeout, [&] {
        // The first firing sees 0 and restarts the timer, the second sees 1 and leaves it stopped.
        // Without the count, each firing would make the timer due again at the same instant.
        if (restarts++ == 0)
            second->start(0ms);
    });
    first->start(1s);
    clock.advance(10s);
    using F = std::pair<std::string, qint64>;
    // The first timer fires at 1000 and starts the second for 1000 + 500 = 1500. Its restart with
    // zero is due at 1500 again, so both firings fall within the same advance.
    EXPECT_EQ(firings.log, (std::vector<F>{{"first", 1000}, {"second", 1500}, {"second", 1500}}));

    // A timer destroyed by a firing is simply gone.
    const auto killer = clock.makeTimer();
    killer->setSingleShot(true);
    QObject::connect(killer.get(), &ClockTimer::timeout, [&] { second.reset(); });
    killer->start(0ms);
    // Advancing by zero leaves the time alone but fires what is already due.
    clock.advance(0ms);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(ManualClock, RestartStopAndTimersThatOutliveTheClock) {
    // Held by pointer so that the test can destroy the clock before its timers.
    auto clock = std::make_unique<ManualClock>(start);
    Firings firings;
    const auto timer = clock->makeTimer();
    timer->setSingleShot(true);
    firings.watch(*clock, *timer, "t");
    timer->start(10s);
    clock->advance(9s);
    timer->start(10s); // restarts from now
    // The restart at 9 s moved the due time from 10 s to 19 s. The clock now reads 18 s, past the
    // old due time, and nothing may have fired.
    clock->advance(9s);
    EXPECT_TRUE(firings.log.empty());
    clock->advance(1s);
    EXPECT_EQ(firings.log.size(), 1);

    timer->start(-5s);       // counts as zero
    clock->advanceTo(start); // earlier: time stays, due timers still fire
    EXPECT_EQ(clock->now(), start.addSecs(19));
    EXPECT_EQ(firings.log.size(), 2);

    const auto orphan = clock->makeTimer();
    orphan->start(1s);
    // A running timer still reports itself active after its clock is gone, until it is stopped.
    // The watched timer has already fired and isn't started again, so its handler doesn't read the
    // destroyed clock.
    clock.reset();
    EXPECT_TRUE(orphan->isActive());
    orphan->stop();
    orphan->start(1s); // no clock: nothing to run on
    EXPECT_FALSE(orphan->isActive());
}

TEST(ManualClock, AZeroRepeatingIntervalStillLetsTimePass) {
    // The same instant given with an offset of one hour: the clock must report it in UTC, and it
    // still compares equal to the start.
    ManualClock clock(start.toOffsetFromUtc(3600));
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);
    EXPECT_EQ(clock.now(), start);
    const auto timer = clock.makeTimer();
    int count = 0;
    QObject::connect(timer.get(), &ClockTimer::timeout, [&] { ++count; });
    timer->start(0ms);
    // After each firing the time moves on by at least a millisecond, otherwise a zero interval
    // would keep the advance at one instant for ever.
    clock.advance(5ms);
    EXPECT_EQ(count, 6) << "at 0, 1, 2, 3, 4 and 5 ms";
}

TEST(ClockSleep, EndsWhenItsTimeHasPassedOrItsOwnerGoesAway) {
    ManualClock clock(start);
    // A woken sleeper resumes through the event loop.
    const auto settle = [] { QCoreApplication::processEvents(); };
    QCoro::Task<> sleeping = clock.sleep(10s);
    // One millisecond short of the ten seconds, so the task must still be suspended even after the
    // events have run.
    clock.advance(9999ms);
    settle();
    EXPECT_FALSE(sleeping.isReady());
    clock.advance(1ms);
    settle();
    EXPECT_TRUE(sleeping.isReady());

    // The owner's end wakes its sleepers at once, long before their time; another owner's does not.
    auto owner = std::make_unique<QObject>();
    QObject bystander;
    QCoro::Task<> ownedSleep = clock.sleep(1h, owner.get());
    QCoro::Task<> otherSleep = clock.sleep(1h, &bystander);
    owner.reset();
    settle();
    EXPECT_TRUE(ownedSleep.isReady());
    EXPECT_FALSE(otherSleep.isReady());
    EXPECT_EQ(clock.now(), start.addSecs(10)) << "no time passed";
    // The bystander's sleep began at 10 s, so a full hour from there is exactly enough to end it.
    clock.advance(1h);
    settle();
    EXPECT_TRUE(otherSleep.isReady());
}

TEST(SystemClock, TimersRunOnTheEventLoop) {
    Clock& clock = systemClock();
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);
    const auto timer = clock.makeTimer();
    timer->setSingleShot(true);
    QSignalSpy fired(timer.get(), &ClockTimer::timeout);
    timer->start(0ms);
    // Even a zero interval fires from the event loop and not inside start(), so the timer is still
    // active here.
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(fired.wait(5000));
    EXPECT_FALSE(timer->isActive());

    timer->setSingleShot(false);
    timer->start(1ms);
    ASSERT_TRUE(fired.wait(5000));
    EXPECT_TRUE(timer->isActive()) << "repeating";
    timer->stop();
    EXPECT_FALSE(timer->isActive());
}

TEST(TimeInterval, DatesStayDatesForAnyInterval) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(addingInterval(start, TimeInterval(1.25)), start.addMSecs(1250));
    // Minus 0.0005 s is minus half a millisecond, and the tie goes away from zero, to -1.
    EXPECT_EQ(addingInterval(start, TimeInterval(-0.0005)), start.addMSecs(-1))
        << "to the nearest millisecond";
    // A value that is not a number leaves the date as it was.
    EXPECT_EQ(addingInterval(start, TimeInterval(std::numeric_limits<double>::quiet_NaN())), start);
    // 9.2e18 still fits a 64-bit integer as seconds but not once multiplied by 1000, so it catches
    // an overflow that infinity or 1e300 might not. The result must stay valid and lie over a
    // million years away on the side of the sign, which a wrapped value could miss.
    for (double huge : {inf, 1e300, 9.2e18, -inf, -1e300}) {
        const QDateTime date = addingInterval(start, TimeInterval(huge));
        EXPECT_TRUE(date.isValid()) << huge;
        EXPECT_EQ(date > start.addYears(1000000), huge > 0) << huge;
        EXPECT_EQ(date < start.addYears(-1000000), huge < 0) << huge;
    }
    EXPECT_EQ(intervalBetween(start, start.addMSecs(-2500)), TimeInterval(-2.5));
    // One millisecond must survive the trip through seconds held as a floating-point number.
    EXPECT_EQ(dateFromSecondsSince1970(secondsSince1970(start.addMSecs(1))), start.addMSecs(1));
    EXPECT_EQ(dateFromSecondsSince1970(0), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}
