/*
 * Checks when two kinds of recurring work fall due: placement checks, whose delay is suggested by
 * the service, and an opt-in schedule driven by success and failure. Both hold a next time and are
 * asked whether a given moment has reached it, with that exact moment counting as due. They differ
 * at the start, since a placement schedule waits first while an opt-in schedule without a next
 * time is due at once. Equality and hashing are checked through small sets.
 */
#include "Connection/OptInSchedule.h"
#include "Connection/PlacementSchedule.h"

#include "ConnectionTesting.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

using namespace corvane;
using corvane::test::at;
using corvane::test::T;

TEST(PlacementSchedule, FirstCheckTwoMinutesAfterConstruction) {
    const PlacementSchedule schedule(T());
    EXPECT_EQ(schedule.next(), at(120));
    // Being due does not wear off: the answer stays true long after 120 s, until something new is
    // scheduled.
    const std::pair<double, bool> cases[] = {{-1, false}, {0, false},      {119.9, false}, {119.999, false},
                                             {120, true}, {120.001, true}, {1e6, true}};
    for (const auto& [seconds, due] : cases)
        EXPECT_EQ(schedule.isDue(at(seconds)), due) << seconds;
}

TEST(PlacementSchedule, NextCheckFromTheServiceDelayAndBoundedJitter) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> checkAfter;
        double jitter;
        double next; // seconds after now
    };
    // The delay is checkAfter, or 120 s when absent, raised to at least 30 s and then lengthened
    // by the jitter fraction held between 0 and 0.2. So 10 s with jitter 0.1 becomes 30 × 1.1 = 33
    // s, and 600 s with infinite jitter becomes 600 × 1.2 = 720 s. A delay that is not a number
    // gives 30 s, and such a jitter counts as 0.
    const Case cases[] = {
        {std::nullopt, 0, 120},
        {std::nullopt, 0.5, 144},
        {std::nullopt, -1, 120},
        {std::nullopt, 0.1, 132},
        {std::nullopt, nan, 120},
        {10, 0.1, 33},
        {600, 0.2, 720},
        {600, infinity, 720},
        {30, 0, 30},
        {29.9, 0, 30},
        {-600, 0, 30},
        {nan, 0, 30},
        {45.5, 0, 45.5},
        {0, 0.2, 36},
    };
    // Differs from the construction time, so a delay counted from the wrong start would show.
    const QDateTime now = at(1000);
    for (const Case& c : cases) {
        PlacementSchedule schedule(T());
        schedule.scheduleNext(now, c.checkAfter ? std::optional<TimeInterval>(*c.checkAfter) : std::nullopt,
                              c.jitter);
        EXPECT_EQ(schedule.next(), at(1000 + c.next))
            << "checkAfter " << c.checkAfter.value_or(-1) << " jitter " << c.jitter;
        EXPECT_FALSE(schedule.isDue(at(1000 + c.next - 0.001)));
        EXPECT_TRUE(schedule.isDue(at(1000 + c.next)));
    }
}

// A delay too large for a date must neither overflow into the past, which would make the check due
// at once, nor leave an invalid date behind.
TEST(PlacementSchedule, AnEndlessDelayIsNeverDueYetStaysADate) {
    PlacementSchedule schedule(T());
    schedule.scheduleNext(T(), TimeInterval(std::numeric_limits<double>::infinity()), 0.1);
    EXPECT_TRUE(schedule.next().isValid());
    EXPECT_FALSE(schedule.isDue(T().addYears(1000000)));

    // As milliseconds, the unit QDateTime counts in, this delay would no longer fit into 64 bits.
    schedule.scheduleNext(T(), TimeInterval(9.2e18), 0); // a 64-bit count of seconds as sent
    EXPECT_TRUE(schedule.next().isValid());
    EXPECT_FALSE(schedule.isDue(T().addYears(1000000)));
}

TEST(OptInSchedule, DueOverTime) {
    enum class Action { none, success, failure, reset };
    struct Step {
        Action action;
        double at; // seconds after T, for the action and then for the checks
        std::vector<std::pair<double, bool>> dueAt;
    };
    // The steps act on one schedule in turn. Success sets the next time 21600 s (six hours) ahead
    // and failure 300 s, each replacing what was there: a failure at 50000 is due at 50300, and a
    // success at 60300 is due at 81900. A reset makes any moment due again, even one before the
    // reset.
    const Step steps[] = {
        {Action::none, 0, {{-1e6, true}, {0, true}, {1e9, true}}},
        {Action::success, 0, {{0, false}, {21599.999, false}, {21600, true}}},
        {Action::failure, 50000, {{50000, false}, {50299.9, false}, {50300, true}, {1e9, true}}},
        {Action::reset, 50001, {{50001, true}, {0, true}}},
        {Action::failure, 60000, {{60299, false}, {60300, true}}},
        {Action::success, 60300, {{60300, false}, {81899, false}, {81900, true}}},
    };
    OptInSchedule schedule;
    EXPECT_EQ(schedule.next(), std::nullopt);
    for (const Step& step : steps) {
        switch (step.action) {
        case Action::none:
            break;
        case Action::success:
            schedule.scheduleAfterSuccess(at(step.at));
            break;
        case Action::failure:
            schedule.scheduleAfterFailure(at(step.at));
            break;
        case Action::reset:
            schedule.reset();
            break;
        }
        for (const auto& [seconds, due] : step.dueAt)
            EXPECT_EQ(schedule.isDue(at(seconds)), due) << "step at " << step.at << ", asked at " << seconds;
    }
}

TEST(OptInSchedule, ScheduleByIntervalAndValueSemantics) {
    OptInSchedule a;
    a.schedule(T(), TimeInterval(90.5));
    EXPECT_EQ(a.next(), at(90.5));
    OptInSchedule b;
    b.scheduleAfterFailure(T());
    OptInSchedule c;
    // A failure is the same as scheduling by hand with the retry interval, so b and c must be
    // equal.
    c.schedule(T(), OptInSchedule::retryInterval);
    EXPECT_EQ(b, c);
    EXPECT_NE(a, b);
    EXPECT_NE(OptInSchedule(), b) << "absent equals only absent";
    b.reset();
    EXPECT_EQ(b, OptInSchedule());

    // After its reset b equals the empty schedule, so four entries leave three keys.
    const QSet<OptInSchedule> set{a, c, OptInSchedule(), b};
    EXPECT_EQ(set.size(), 3);
    const QSet<PlacementSchedule> placements{PlacementSchedule(T()), PlacementSchedule(T()),
                                             PlacementSchedule(at(1))};
    EXPECT_EQ(placements.size(), 2);
}
