#include "Kit/Compose/NoteField.h"

#include <QKeyEvent>

namespace corvane {

namespace {

// Return without Shift: Shift+Return stays a line break.
bool isAction(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & Qt::ShiftModifier);
}

} // namespace

NoteField::NoteField(QWidget* parent) : QPlainTextEdit(parent) {}

bool NoteField::event(QEvent* event) {
    // The key stops here, before the default action of the sheet around the field.
    if (event->type() == QEvent::ShortcutOverride && isAction(event)) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void NoteField::keyPressEvent(QKeyEvent* event) {
    if (!isAction(event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT returnPressed();
}

} // namespace corvane
