#include "Views/Shell/AfterFirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace corvane {

namespace {

// Watches the window (for a hide) and its native window (for the expose that paints the first
// frame at once); the work is queued behind that paint.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget& window, std::function<void()> work, std::chrono::milliseconds latest)
        : QObject(&window), m_window(&window), m_work(std::move(work)) {
        window.installEventFilter(this);
        QWindow* native = window.windowHandle();
        if (native)
            native->installEventFilter(this);
        // An exposed window has drawn its frame already and gets no expose of its own again.
        if (!window.isVisible() || (native && native->isExposed()))
            finish();
        // A window the desktop keeps off the screen gets no frame; the work doesn't wait for one.
        QTimer::singleShot(latest, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool exposed = event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
                             m_window->windowHandle()->isExposed();
        if (exposed || (event->type() == QEvent::Hide && watched == m_window))
            finish();
        return false;
    }

private:
    void finish() {
        if (m_done)
            return;
        m_done = true;
        m_window->removeEventFilter(this);
        if (QWindow* native = m_window->windowHandle())
            native->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::function<void()> work = std::move(m_work);
                deleteLater();
                work();
            },
            Qt::QueuedConnection);
    }

    QWidget* m_window; // the parent: it outlives the watch
    std::function<void()> m_work;
    bool m_done = false;
};

} // namespace

void afterFirstFrame(QWidget& window, std::function<void()> work, std::chrono::milliseconds latest) {
    new FirstFrameWatch(window, std::move(work), latest);
}

} // namespace corvane
