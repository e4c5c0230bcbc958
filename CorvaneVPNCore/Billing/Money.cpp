/*
 * Turns minor units into display text through the locale's currency formatter.
 */
#include "Billing/Money.h"

#include "Locale/CurrencyFormat.h"

namespace corvane {

QString Money::formatted() const {
    // 1999 leaves 99, so two digits; 2000 and 0 leave nothing, so none.
    return locale::formatCurrency(minor, currency, minor % 100 == 0 ? 0 : 2);
}

QString Money::formattedFull() const {
    return locale::formatCurrency(minor, currency, 2);
}

} // namespace corvane
