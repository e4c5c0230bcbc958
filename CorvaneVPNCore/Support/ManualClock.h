#pragma once

#include "Support/Clock.h"

#include <QDateTime>

#include <chrono>
#include <memory>

namespace corvane {

namespace detail {
struct ManualSchedule;
}

// A clock whose time moves only when told to. Moving it fires every timer that falls due on the
// way, each with the clock reading its own due time, earliest first and, at the same time, in
// the order they were started. Timers started or stopped by a firing take part at once.
class ManualClock final : public Clock {
public:
    explicit ManualClock(const QDateTime& start);
    ~ManualClock() override;

    QDateTime now() const override;
    std::unique_ptr<ClockTimer> makeTimer() override;

    void advance(std::chrono::milliseconds by);
    // Moves to a later date; an earlier one leaves the clock where it is.
    void advanceTo(const QDateTime& date);
    // Timers that are running now.
    int activeTimerCount() const;

private:
    // Shared with the timers, which may outlive the clock.
    std::shared_ptr<detail::ManualSchedule> m_schedule;
};

} // namespace corvane
