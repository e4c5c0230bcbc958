/*
 * Stores values as dynamic properties on widgets and reads them by climbing the parents until one
 * holds a value. Both setters go through write(), which compares what the widget sees before and
 * after, and tells the subtree by an event when that differs. The event carries no value, so a
 * receiver has to read it again.
 */
#include "Kit/Look/Environment.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace corvane {

namespace {

// The nearest value written on the widget or an ancestor.
QVariant lookUp(const QWidget* widget, const char* key) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(key);
        if (value.isValid())
            return value;
    }
    return {};
}

void notifySubtree(QWidget* widget) {
    QEvent event(EnvironmentValues::changedEventType());
    QCoreApplication::sendEvent(widget, &event);
    // Listed after the widget has handled the event, so children it rebuilt in response are
    // visited too.
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        notifySubtree(child);
}

// Writes the value on the widget; the subtree hears of it only when what it sees changed.
template <typename Read> void write(QWidget* widget, const char* key, const QVariant& value, Read read) {
    // Compares the value seen, not the one stored: writing true under a parent that already gives
    // true sends nothing.
    const auto before = read(widget);
    widget->setProperty(key, value);
    if (read(widget) != before)
        notifySubtree(widget);
}

} // namespace

bool EnvironmentValues::isSnapshotRendering(const QWidget* widget) {
    return lookUp(widget, SnapshotRenderingKey).toBool();
}

void EnvironmentValues::setSnapshotRendering(QWidget* widget, bool value) {
    write(widget, SnapshotRenderingKey, QVariant(value), &EnvironmentValues::isSnapshotRendering);
}

std::optional<QDateTime> EnvironmentValues::fixedNow(const QWidget* widget) {
    const QVariant value = lookUp(widget, FixedNowKey);
    // An explicit "none" on a nearer widget hides an ancestor's instant.
    if (!value.isValid() || !value.value<QDateTime>().isValid())
        return std::nullopt;
    return value.value<QDateTime>();
}

void EnvironmentValues::setFixedNow(QWidget* widget, std::optional<QDateTime> value) {
    // None is stored as an invalid QDateTime inside a valid QVariant, so lookUp() stops here
    // instead of climbing on.
    write(widget, FixedNowKey, QVariant::fromValue(value.value_or(QDateTime())),
          &EnvironmentValues::fixedNow);
}

QDateTime EnvironmentValues::now(const QWidget* widget) {
    return fixedNow(widget).value_or(QDateTime::currentDateTimeUtc());
}

QEvent::Type EnvironmentValues::changedEventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool EnvironmentValues::isChangeEvent(const QEvent* event) {
    // A new parent can mean other ancestors and so other values, though nothing was written.
    return event->type() == changedEventType() || event->type() == QEvent::ParentChange;
}

} // namespace corvane
