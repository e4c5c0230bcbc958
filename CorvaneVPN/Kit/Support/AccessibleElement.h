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

} // namespace corvane
