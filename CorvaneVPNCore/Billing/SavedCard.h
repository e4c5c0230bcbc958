#pragma once

#include "Support/ValueHash.h"

#include <QString>

namespace corvane {

// A payment card the service keeps for the account. Identified by `id`.
struct SavedCard {
    QString id;    // of the payment method
    QString brand; // lower case: "visa", "mastercard", "amex", "verve"
    QString last4;
    qint64 expMonth = 1;
    qint64 expYear = 0; // four digits
    QString currency;
    bool isDefault = false;

    // "Visa •••• 4242"; "Amex" for amex, every other brand capitalised word by word.
    QString label() const;
    // "03/27": the month as given, at least two digits, and the last two digits of the year.
    QString expiry() const;

    bool operator==(const SavedCard&) const = default;
};

inline size_t qHash(const SavedCard& c, size_t seed = 0) {
    return hashFields(seed, c.id, c.brand, c.last4, c.expMonth, c.expYear, c.currency, c.isDefault);
}

} // namespace corvane
