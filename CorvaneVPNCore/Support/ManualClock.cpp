#include "Support/ManualClock.h"

#include <QList>

#include <algorithm>

namespace corvane {

namespace detail {

class ManualTimer;

struct ManualSchedule {
    QDateTime now;
    quint64 nextSequence = 0;
    QList<ManualTimer*> timers;
};

class ManualTimer final : public ClockTimer {
public:
    explicit ManualTimer(const std::shared_ptr<ManualSchedule>& schedule) : m_schedule(schedule) {
        schedule->timers.append(this);
    }
    ~ManualTimer() override {
        if (auto schedule = m_schedule.lock())
            schedule->timers.removeOne(this);
    }

    void start(std::chrono::milliseconds interval) override {
        const auto schedule = m_schedule.lock();
        if (!schedule)
            return;
        m_interval = std::max(interval, std::chrono::milliseconds(0));
        m_singleShotRun = isSingleShot();
        m_due = schedule->now.addMSecs(m_interval.count());
        m_sequence = schedule->nextSequence++;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    const QDateTime& due() const { return m_due; }
    quint64 sequence() const { return m_sequence; }

    // Called with the clock at the due time. A repeating timer is due again one interval later;
    // a zero interval still moves it on by a millisecond so that time can pass.
    void fire(ManualSchedule& schedule) {
        if (m_singleShotRun) {
            m_active = false;
        } else {
            m_due = m_due.addMSecs(std::max<qint64>(m_interval.count(), 1));
            m_sequence = schedule.nextSequence++;
        }
        Q_EMIT timeout(); // may stop, restart or destroy this timer: nothing of it is used after
    }

private:
    std::weak_ptr<ManualSchedule> m_schedule;
    std::chrono::milliseconds m_interval{0};
    QDateTime m_due;
    quint64 m_sequence = 0;
    bool m_singleShotRun = false;
    bool m_active = false;
};

} // namespace detail

using detail::ManualTimer;

ManualClock::ManualClock(const QDateTime& start) : m_schedule(std::make_shared<detail::ManualSchedule>()) {
    m_schedule->now = start.toUTC();
}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::now() const {
    return m_schedule->now;
}

std::unique_ptr<ClockTimer> ManualClock::makeTimer() {
    return std::make_unique<ManualTimer>(m_schedule);
}

void ManualClock::advance(std::chrono::milliseconds by) {
    advanceTo(m_schedule->now.addMSecs(by.count()));
}

void ManualClock::advanceTo(const QDateTime& date) {
    // Held here so that a timer's slot may destroy the clock without ending this loop badly.
    const std::shared_ptr<detail::ManualSchedule> schedule = m_schedule;
    const QDateTime target = std::max(date.toUTC(), schedule->now);
    for (;;) {
        ManualTimer* next = nullptr;
        for (ManualTimer* timer : std::as_const(schedule->timers)) {
            if (!timer->isActive() || timer->due() > target)
                continue;
            if (!next || timer->due() < next->due() ||
                (timer->due() == next->due() && timer->sequence() < next->sequence()))
                next = timer;
        }
        if (!next)
            break;
        schedule->now = std::max(schedule->now, next->due());
        next->fire(*schedule);
    }
    schedule->now = target;
}

int ManualClock::activeTimerCount() const {
    return int(std::count_if(m_schedule->timers.begin(), m_schedule->timers.end(),
                             [](const ManualTimer* timer) { return timer->isActive(); }));
}

} // namespace corvane
