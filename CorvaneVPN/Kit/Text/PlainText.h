#pragma once

// Text from outside (the service, the person, other people) is shown as written. A message box's
// labels and a tooltip read their text as markup whenever it looks like markup; these helpers
// give the pieces that the kit's Text does not cover a fixed plain format.

#include <QMessageBox>
#include <QString>

namespace corvane {

// A message box whose text is shown as written.
QMessageBox* plainMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons buttons, QWidget* parent);
// Sets the box's informative text, shown as written.
void setInformativePlainText(QMessageBox* box, const QString& text);
// A tooltip text that shows `text` as written: the text itself when a tooltip would not read it
// as markup, else the text escaped in a paragraph.
QString plainToolTip(const QString& text);

} // namespace corvane
