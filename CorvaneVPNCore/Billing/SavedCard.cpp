/*
 * Builds a saved card's display texts from its stored fields as they are.
 */
#include "Billing/SavedCard.h"

#include "Locale/TextCase.h"

namespace corvane {

QString SavedCard::label() const {
    const QString brandText =
        brand == QLatin1String("amex") ? QStringLiteral("Amex") : locale::capitalizedWords(brand);
    return brandText + QStringLiteral(" \u2022\u2022\u2022\u2022 ") + last4;
}

QString SavedCard::expiry() const {
    // An expYear of 2005 leaves 5, padded to "05"; a month outside 1 to 12 is printed unchanged.
    return QString::asprintf("%02lld/%02lld", static_cast<long long>(expMonth),
                             static_cast<long long>(expYear % 100));
}

} // namespace corvane
