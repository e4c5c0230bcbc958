/*
 * Remembers in one process-wide flag whether the last relevant input was keyboard navigation, and
 * draws the ring. An event filter on the application sets the flag on navigation keys and clears
 * it on pointer presses; the focus checks only read it. Until the filter is installed the flag
 * stays false, so no ring is reported as showing.
 */
#include "Kit/Paint/FocusRing.h"

#include "Color/Palette.h"
#include "Kit/Paint/Shapes.h"
#include "Type/Radius.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>

namespace corvane::FocusRing {

namespace {

bool& lastInputWasKeyboard() {
    static bool keyboard = false;
    return keyboard;
}

bool isNavigationKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    // Other keys count only with Alt held, as in Alt+S. Plain typing leaves the flag as it was, so
    // a letter typed after a click brings no ring.
    default:
        return key.modifiers().testFlag(Qt::AltModifier);
    }
}

// Watches every input the application receives, before any widget sees it.
class InputWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (isNavigationKey(*static_cast<QKeyEvent*>(event)))
                lastInputWasKeyboard() = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            lastInputWasKeyboard() = false;
            break;
        default:
            break;
        }
        // The base filter returns false, so the event still reaches its receiver.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void followInput() {
    // The application owns the watcher and deletes it with itself; the pointer then reads null, so
    // a later application gets a watcher of its own. A call made before there is an application
    // does nothing and has to be repeated.
    static QPointer<InputWatcher> watcher;
    QCoreApplication* application = QCoreApplication::instance();
    if (watcher || !application)
        return;
    watcher = new InputWatcher(application);
    application->installEventFilter(watcher);
}

bool keyboardNavigating() {
    return lastInputWasKeyboard();
}

bool showsFor(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    // This is the reason a plain setFocus() gives, so focus moved by code follows the last input.
    case Qt::OtherFocusReason:
        return keyboardNavigating();
    default:
        return false;
    }
}

void paint(QPainter& painter, const QPainterPath& shape) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen twice as wide, clipped to the shape, leaves exactly the width inside the edge.
    painter.setClipPath(shape);
    painter.setPen(QPen(Shapes::resolved(Corvane::Palette::ring), 2 * Corvane::Radius::focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

} // namespace corvane::FocusRing
