#include "Kit/Support/AfterPaint.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace corvane {

namespace {

// Watches the window for the events that paint it: its first expose, or the update request of a
// window already on screen.
class PaintWaiter : public QObject {
public:
    PaintWaiter(QWidget* widget, std::function<void()> action, int fallbackMs)
        : QObject(widget), m_action(std::move(action)) {
        QWidget* window = widget->window();
        m_watched = {window, window->windowHandle()};
        for (QObject* watched : m_watched)
            if (watched)
                watched->installEventFilter(this);
        QTimer::singleShot(fallbackMs, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest)
            // Posted from inside the event that paints, it runs once the paint is over.
            QMetaObject::invokeMethod(
                this, [this] { fire(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void fire() {
        if (!m_action)
            return;
        for (QObject* watched : m_watched)
            if (watched)
                watched->removeEventFilter(this);
        const std::function<void()> action = std::exchange(m_action, nullptr);
        deleteLater();
        action();
    }

    std::function<void()> m_action;
    QList<QPointer<QObject>> m_watched;
};

} // namespace

void afterNextPaint(QWidget* widget, std::function<void()> action, int fallbackMs) {
    new PaintWaiter(widget, std::move(action), fallbackMs);
}

} // namespace corvane
