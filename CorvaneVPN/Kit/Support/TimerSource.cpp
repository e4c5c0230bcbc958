#include "Kit/Support/TimerSource.h"

#include <QTimer>

namespace corvane {

namespace {

class QtPendingTimer : public PendingTimer {
public:
    QtPendingTimer(std::chrono::milliseconds delay, std::function<void()> action)
        : m_timer(std::make_unique<QTimer>()) {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer.get(), &QTimer::timeout, [action = std::move(action)] { action(); });
        m_timer->start(delay);
    }

private:
    // The action may end its own wait: Qt allows a timer to be deleted from its timeout.
    std::unique_ptr<QTimer> m_timer;
};

class SystemTimerSource : public TimerSource {
public:
    std::unique_ptr<PendingTimer> start(std::chrono::milliseconds delay,
                                        std::function<void()> action) override {
        return std::make_unique<QtPendingTimer>(delay, std::move(action));
    }
};

} // namespace

TimerSource& TimerSource::system() {
    static SystemTimerSource source;
    return source;
}

} // namespace corvane
