/*
 * Shortens text without splitting a user-perceived character.
 */
#include "Facade/Conversion/TextLimits.h"

#include "Locale/TextCase.h"

namespace corvane::convert {

QString characterPrefix(const QString& text, qsizetype maxLength) {
    if (maxLength <= 0)
        return {};
    const QList<QStringView> characters = locale::userCharacters(text);
    if (characters.size() <= maxLength)
        return text;
    const QStringView last = characters[maxLength - 1];
    // The views point into text, so this difference counts UTF-16 units: two letters and a
    // two-unit emoji give 4.
    return text.left(last.data() + last.size() - text.constData());
}

} // namespace corvane::convert
