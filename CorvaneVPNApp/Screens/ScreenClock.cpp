#include "Screens/ScreenClock.h"

#include "Support/Clock.h"

#include <chrono>

namespace corvane {

namespace {

constexpr std::chrono::milliseconds kMinute{60'000};

// Up to the next whole minute, so that every relative time on screen turns at once.
std::chrono::milliseconds untilNextMinute(const QDateTime& now) {
    const qint64 intoMinute = now.toMSecsSinceEpoch() % kMinute.count();
    return kMinute - std::chrono::milliseconds(intoMinute);
}

} // namespace

ScreenClock::ScreenClock(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_timer(clock.makeTimer()) {
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this, &ScreenClock::tick);
    tick();
}

ScreenClock::~ScreenClock() = default;

void ScreenClock::setFixedNow(std::optional<QDateTime> instant) {
    m_fixed = std::move(instant);
    tick();
}

void ScreenClock::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown) {
        m_timer->stop();
        return;
    }
    // Within the same minute nothing shown is out of date: only the next turn is waited for, so that
    // switching back to a page doesn't make it work its rows out again.
    const QDateTime now = m_clock.now();
    if (!m_fixed &&
        now.toMSecsSinceEpoch() / kMinute.count() == m_now.value().toMSecsSinceEpoch() / kMinute.count())
        m_timer->start(untilNextMinute(now));
    else
        tick();
}

void ScreenClock::tick() {
    if (m_fixed) {
        m_timer->stop();
        m_now = *m_fixed;
        return;
    }
    const QDateTime now = m_clock.now();
    m_now = now;
    if (m_shown)
        m_timer->start(untilNextMinute(now));
    else
        m_timer->stop();
}

} // namespace corvane
