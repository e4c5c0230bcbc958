/*
 * Keeps Return and Enter within a line edit in two steps. Accepting the ShortcutOverride makes Qt
 * deliver the key as an ordinary press instead of triggering a shortcut, and accepting that press
 * stops it from travelling on to the parent widgets.
 */
#include "Kit/Compose/ActionField.h"

#include <QKeyEvent>

namespace corvane {

namespace {

bool isReturn(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

ActionField::ActionField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

bool ActionField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && isReturn(event)) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void ActionField::keyPressEvent(QKeyEvent* event) {
    // The base class runs first, as it emits returnPressed and may leave the event ignored.
    QLineEdit::keyPressEvent(event);
    if (isReturn(event))
        event->accept();
}

} // namespace corvane
