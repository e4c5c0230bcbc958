#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace corvane::locale {

// Each word with its first letter upper-cased and the rest lower-cased ("american express" gives
// "American Express", "AMEX" gives "Amex"), independent of the user's locale.
QString capitalizedWords(QStringView text);

// The text cut into user-perceived characters (grapheme clusters), in order.
QList<QStringView> userCharacters(QStringView text);

} // namespace corvane::locale
