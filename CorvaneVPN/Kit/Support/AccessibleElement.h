#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace corvane {

// Makes a widget and everything in it one element for assistive technology: it reads as `name`
// in the given role, and its children (texts, symbols, drawn controls) are not announced on their
// own. Call it before the widget is first shown.
void combineForAccessibility(QWidget* widget, const QString& name,
                             QAccessible::Role role = QAccessible::StaticText);

// Gives a plain widget a role of its own while its children stay as they are: a window built on a
// plain widget reads as a frame, as the desktop's windows do. Call it before the widget is first
// shown.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Gives a control a label for assistive technology where the desktop looks for one: an unseen
// label of these words beside it. A menu on Linux reads its chosen item as its name and its label
// only from there. Call it once the control sits in its parent.
void labelForAccessibility(QWidget* control, const QString& words);

} // namespace corvane
