#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

namespace corvane::locale {

// An amount given in hundredths of a currency's main unit, formatted as money in the currency of
// the ISO 4217 code with exactly `fractionDigits` fraction digits: symbol, grouping and the place
// of the sign are the locale's. The amount is scaled in decimal, never through floating point.
// A code that is not three letters still gives a text: the amount with the code before it.
QString formatCurrency(qint64 hundredths, QStringView currencyCode, int fractionDigits,
                       const QLocale& locale = QLocale());

} // namespace corvane::locale
