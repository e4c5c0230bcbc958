#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace corvane {

// A wait that runs its action once when it is due; destroying it first cancels the action.
class PendingTimer {
public:
    virtual ~PendingTimer() = default;
};

// Where views get their waits from, so that tests can move time by hand instead of sleeping.
class TimerSource {
public:
    virtual ~TimerSource() = default;

    // Runs `action` on the GUI thread after `delay`, unless the returned timer is destroyed first.
    virtual std::unique_ptr<PendingTimer> start(std::chrono::milliseconds delay,
                                                std::function<void()> action) = 0;

    // Waits on the event loop's clock.
    static TimerSource& system();
};

} // namespace corvane
