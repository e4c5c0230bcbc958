#pragma once

// Text from outside (the service, the person, other people) is shown as written. A tooltip reads
// its text as markup whenever it looks like markup; this gives it a fixed plain format.

#include <QString>

namespace corvane {

// A tooltip text that shows `text` as written: the text itself when a tooltip would not read it
// as markup, else the text escaped in a paragraph.
QString plainToolTip(const QString& text);

} // namespace corvane
