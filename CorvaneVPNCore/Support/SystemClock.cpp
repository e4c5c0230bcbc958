/*
 * Implements Clock on real time: each timer wraps a QTimer of its own and forwards its timeout
 * signal.
 */
#include "Support/Clock.h"

#include <QTimer>

#include <algorithm>

namespace corvane {

namespace {

class SystemTimer final : public ClockTimer {
public:
    SystemTimer() { connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout); }

    void start(std::chrono::milliseconds interval) override {
        // Copied at each start, so changing the flag does not affect a run already under way.
        m_timer.setSingleShot(isSingleShot());
        m_timer.start(std::max(interval, std::chrono::milliseconds(0)));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<ClockTimer> makeTimer() override { return std::make_unique<SystemTimer>(); }
};

} // namespace

Clock& systemClock() {
    // Built on the first call; the language makes that initialization thread-safe.
    static SystemClock clock;
    return clock;
}

} // namespace corvane
