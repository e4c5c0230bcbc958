/*
 * Sends a Leave to the widget last told and then an Enter to the next, both synchronously, with
 * the caller's `hovered` as the only state.
 */
#include "Kit/Paint/StampHover.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>

namespace corvane {

void moveStampHover(QPointer<QWidget>& hovered, QWidget* next) {
    if (hovered == next)
        return;
    if (hovered) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(hovered, &leave);
    }
    hovered = next;
    if (next) {
        QEnterEvent enter{QPointF(), QPointF(), QPointF()};
        QCoreApplication::sendEvent(next, &enter);
    }
}

} // namespace corvane
