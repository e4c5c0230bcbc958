#include "Support/Clock.h"

#include <QCoroSignal>

namespace corvane {

QCoro::Task<> Clock::sleep(std::chrono::milliseconds duration, QObject* owner) {
    const std::unique_ptr<ClockTimer> timer = makeTimer();
    timer->setSingleShot(true);
    ClockTimer* wake = timer.get();
    if (owner)
        QObject::connect(owner, &QObject::destroyed, wake, [wake] { Q_EMIT wake->timeout(); });
    timer->start(duration);
    // The timer is the wait; the bound only guards a clock that never moves.
    co_await qCoro(wake, &ClockTimer::timeout, duration + std::chrono::seconds(30));
}

} // namespace corvane
