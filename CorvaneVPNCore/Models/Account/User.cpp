#include "Models/Account/User.h"

#include "Locale/TextCase.h"

namespace corvane {

QString User::initials() const {
    QString letters;
    int words = 0;
    // Only the space character separates words: a tab stays inside a word.
    for (const QStringView word : QStringView(name).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        letters += locale::userCharacters(word).constFirst();
        if (++words == 2)
            break;
    }
    if (letters.isEmpty() && !email.isEmpty())
        letters = locale::userCharacters(email).constFirst().toString();
    return letters.toUpper();
}

} // namespace corvane
