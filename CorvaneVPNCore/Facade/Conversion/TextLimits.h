#pragma once

#include <QString>

namespace corvane::convert {

// The first `maxLength` user-perceived characters of a text: an emoji of several code points, or a
// letter with its accents, counts once and is never cut in half.
QString characterPrefix(const QString& text, qsizetype maxLength);

} // namespace corvane::convert
