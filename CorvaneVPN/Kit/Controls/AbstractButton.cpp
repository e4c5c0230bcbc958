/*
 * Turns Qt's enter, leave, press, release and enabled events into one set of flags and tells the
 * subclass when that set changes. The handlers lead to noteState, which computes the state afresh
 * and compares it with the last one reported, so repeated events cause no extra calls. Keyboard
 * focus is kept apart from these flags and repaints directly.
 */
#include "Kit/Controls/AbstractButton.h"

#include "Kit/Paint/FocusRing.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>

namespace corvane {

AbstractButton::AbstractButton(const QString& objectName, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(objectName);
    setFocusPolicy(Qt::TabFocus);
    FocusRing::followInput();
    m_lastState = state();
    // Qt also emits these when a held mouse button is dragged off the shape and back on, so the
    // pressed look follows the pointer.
    connect(this, &QAbstractButton::pressed, this, &AbstractButton::noteState);
    connect(this, &QAbstractButton::released, this, &AbstractButton::noteState);
}

AbstractButton::State AbstractButton::state() const {
    State state;
    state.setFlag(StateFlag::hovered, m_hovered);
    state.setFlag(StateFlag::pressed, isDown());
    state.setFlag(StateFlag::disabled, !isEnabled());
    return state;
}

void AbstractButton::onStateChanged(State) {
    update();
}

QPainterPath AbstractButton::hitShape() const {
    QPainterPath path;
    path.addRect(QRectF(rect()));
    return path;
}

bool AbstractButton::hitButton(const QPoint& position) const {
    // Tests the centre of the pixel: the one at (0, 0) is tested as (0.5, 0.5), which treats
    // opposite edges alike.
    return hitShape().contains(QPointF(position) + QPointF(0.5, 0.5));
}

void AbstractButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void AbstractButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void AbstractButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        noteState();
}

void AbstractButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    m_keyboardFocus = FocusRing::showsFor(event->reason());
    update();
}

void AbstractButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    m_keyboardFocus = false;
    update();
}

// The ring goes over the subclass's painting, which the base event handling has just done.
bool AbstractButton::event(QEvent* event) {
    const bool handled = QAbstractButton::event(event);
    if (event->type() == QEvent::Paint && showsFocusRing()) {
        QPainter painter(this);
        FocusRing::paint(painter, focusShape());
    }
    return handled;
}

void AbstractButton::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    noteState();
}

// Every state change goes through here, whatever caused it.
void AbstractButton::noteState() {
    const State now = state();
    if (now == m_lastState)
        return;
    const State was = m_lastState;
    // Stored before the call, so a change made inside onStateChanged is compared with the new
    // state and the old one is not reported twice.
    m_lastState = now;
    onStateChanged(was);
}

} // namespace corvane
