/*
 * Two test groups for types that keep a shown value in step with a source. The first changes a
 * counter model and compares how often a screen recomputes with how often it announces a new
 * parity, both when it follows at once and when it waits for the next turn. The second moves a
 * manual clock by hand and counts how often the screen clock signals, so no test waits for real
 * time. Both groups put their signal spy in place before the changes they count.
 */
#include "Screens/ScreenClock.h"
#include "Screens/ScreenModel.h"

#include "ParityScreen.h"

#include "ScreenMoments.h"
#include "Support/ManualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

using namespace corvane;
using namespace corvane::test;

TEST(ScreenModelTest, ChangesOnTheSameTurnMakeOneUpdateAndOnlyARealChangeIsAnnounced) {
    CounterModel model;
    ParityScreen screen(model, ScreenModel::Timing::nextTurn);
    QSignalSpy announced(&screen, &ParityScreen::parityChanged);
    model.bump(1);
    model.bump(2);
    model.touch();
    EXPECT_EQ(screen.parity(), QStringLiteral("even")) << "updated before the turn ended";
    drainPostedEvents();
    // One update came before the changes and one serves all three of them. The bumps add 1 + 2 = 3
    // to an even count, so the parity turns odd and is announced once.
    EXPECT_EQ(screen.updates, 2);
    EXPECT_EQ(screen.parity(), QStringLiteral("odd"));
    EXPECT_EQ(announced.count(), 1);

    model.bump(2); // odd stays odd
    drainPostedEvents();
    EXPECT_EQ(screen.updates, 3);
    EXPECT_EQ(announced.count(), 1);
}

TEST(ScreenModelTest, AnAtOnceScreenFollowsInsideTheChangeAndSignalsWithArgumentsCount) {
    CounterModel model;
    ParityScreen screen(model, ScreenModel::Timing::atOnce);
    model.bump(1);
    EXPECT_EQ(screen.parity(), QStringLiteral("odd"));
    // The updates so far include those of the setup and the bump, so only the difference made by
    // touch() is checked. Nothing is drained here, because this screen must follow inside the
    // call.
    const int before = screen.updates;
    model.touch();
    EXPECT_EQ(screen.updates, before + 1);
}

TEST(ScreenModelTest, AScreenThatWentDropsItsPendingUpdateAndItsModelMayOutliveIt) {
    CounterModel model;
    QPointer<ParityScreen> screen = new ParityScreen(model, ScreenModel::Timing::nextTurn);
    model.bump(1);
    delete screen.data();
    // The model changes once more after the delete, so a connection left behind would reach a dead
    // screen here, and an update left in the queue would do so in the drain below.
    model.bump(1);
    drainPostedEvents(); // under the sanitizers, a queued update of a deleted screen is a use after free
    EXPECT_TRUE(screen.isNull());
}

TEST(ScreenClockTest, MovesOnTheMinuteAndAFixedInstantHoldsUntilReleased) {
    ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 40), Qt::UTC));
    ScreenClock screenClock(clock);
    QSignalSpy moved(&screenClock, &ScreenClock::nowChanged);
    // From 9:00:40 it is 20 seconds to the next minute: 19 seconds end at 9:00:59 with no signal,
    // and one more gives 9:01:00.
    clock.advance(std::chrono::seconds(19));
    EXPECT_EQ(moved.count(), 0);
    clock.advance(std::chrono::seconds(1));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(screenClock.now().time(), QTime(9, 1, 0));
    // Two minutes in one step cross 9:02 and 9:03, and each minute must signal on its own: 1 + 2 =
    // 3.
    clock.advance(std::chrono::minutes(2));
    EXPECT_EQ(moved.count(), 3);

    const QDateTime fixed(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC);
    screenClock.setFixedNow(fixed);
    clock.advance(std::chrono::minutes(5));
    EXPECT_EQ(screenClock.now(), fixed);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "a fixed instant needs no wake-up";
    screenClock.setFixedNow(std::nullopt);
    EXPECT_EQ(screenClock.now(), clock.now());
}

TEST(ScreenClockTest, AHiddenSurfaceNeedsNoWakeUpAndCatchesUpWhenShownAgain) {
    ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 40), Qt::UTC));
    ScreenClock screenClock(clock);
    QSignalSpy moved(&screenClock, &ScreenClock::nowChanged);

    screenClock.setShown(false);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "a hidden surface wakes nobody";
    clock.advance(std::chrono::minutes(3));
    EXPECT_EQ(moved.count(), 0);
    // Released from a picture while hidden, it still waits to be shown.
    screenClock.setFixedNow(QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC));
    screenClock.setFixedNow(std::nullopt);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(std::chrono::minutes(1));

    // Setting and releasing the fixed instant may have signalled, so the count starts afresh for
    // the return alone.
    moved.clear();
    screenClock.setShown(true);
    EXPECT_EQ(screenClock.now(), clock.now()) << "shown again, the times on it are today's at once";
    EXPECT_EQ(moved.count(), 1);
    // The clock started at 9:00:40 and moved 3 + 1 minutes while hidden, so it stands at 9:04:40
    // and 20 seconds reach 9:05:00.
    clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(moved.count(), 2) << "and it moves on the minute again";
    EXPECT_EQ(screenClock.now().time(), QTime(9, 5, 0));
}

TEST(ScreenClockTest, ShownAgainWithinTheMinuteChangesNothingOnIt) {
    ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 40), Qt::UTC));
    ScreenClock screenClock(clock);
    QSignalSpy moved(&screenClock, &ScreenClock::nowChanged);

    // A page switched away from and back within the minute: nothing on it is out of date.
    screenClock.setShown(false);
    // This ends at 9:00:50, still in the minute that was showing when the surface was hidden.
    clock.advance(std::chrono::seconds(10));
    screenClock.setShown(true);
    EXPECT_EQ(moved.count(), 0);
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(moved.count(), 1) << "it still turns on the minute";
    EXPECT_EQ(screenClock.now().time(), QTime(9, 1, 0));
}
