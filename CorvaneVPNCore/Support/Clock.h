#pragma once

// Everything that waits reads the time from a Clock and waits on its timers, so that tests can
// run a ManualClock and move time themselves instead of waiting for it.

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <memory>

namespace corvane {

// A one-shot or repeating timer made by a Clock. It fires on the thread that owns it, and never
// after stop() or its destruction.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts, or restarts from now: fires once `interval` has passed, and then every `interval`
    // while it repeats. A negative interval counts as zero.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Repeating unless set; takes effect at the next start().
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

Q_SIGNALS:
    void timeout();

private:
    bool m_singleShot = false;
};

class Clock {
public:
    virtual ~Clock() = default;

    // The current date in UTC.
    virtual QDateTime now() const = 0;
    // A new, stopped timer running on this clock's time.
    virtual std::unique_ptr<ClockTimer> makeTimer() = 0;

    // Resumes once `duration` has passed on this clock, or as soon as `owner` is destroyed: an
    // object that goes away wakes its sleepers, which then find it gone, so no wait outlives it.
    QCoro::Task<> sleep(std::chrono::milliseconds duration, QObject* owner = nullptr);
};

// The wall clock and the event loop's timers; shared by the whole process.
Clock& systemClock();

} // namespace corvane
