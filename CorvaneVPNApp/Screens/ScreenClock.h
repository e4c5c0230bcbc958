#pragma once

#include <QDateTime>
#include <QObject>
#include <QProperty>

#include <memory>
#include <optional>

namespace corvane {

class Clock;
class ClockTimer;

// The instant a screen measures relative times against ("2 minutes ago", "renews in 3 days"). It
// moves once a minute, on the minute, while its surface is shown; a still picture fixes it.
class ScreenClock : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
public:
    explicit ScreenClock(Clock& clock, QObject* parent = nullptr);
    ~ScreenClock() override;

    QDateTime now() const { return m_now; }

    // A fixed instant (a picture's) in place of the clock's, or the clock's again.
    void setFixedNow(std::optional<QDateTime> instant);
    // Whether the surface is on screen (at first it counts as shown). A hidden one needs no minute
    // ticks, which would wake an idle program for nothing; shown again, the clock catches up at once.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

Q_SIGNALS:
    void nowChanged();

private:
    void tick();

    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    std::optional<QDateTime> m_fixed;
    bool m_shown = true;
    Q_OBJECT_BINDABLE_PROPERTY(ScreenClock, QDateTime, m_now, &ScreenClock::nowChanged)
};

} // namespace corvane
