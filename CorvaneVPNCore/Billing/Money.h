#pragma once

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QString>

namespace corvane {

// An amount in hundredths of the currency's main unit (kobo, cents, pence), never floating point.
struct Money {
    qint64 minor = 0;
    QString currency; // ISO 4217 code in upper case, passed to the formatter unchecked

    // For display in the user's locale: no fraction digits for a whole amount ("$20"), two
    // otherwise ("$19.99").
    QString formatted() const;
    // Always two fraction digits ("$20.00"): receipts and the price of a plan change.
    QString formattedFull() const;

    // Equality needs both fields; the ordering looks at the amount alone, whatever the currencies.
    bool operator==(const Money&) const = default;
    bool operator<(const Money& other) const { return minor < other.minor; }
    bool operator<=(const Money& other) const { return minor <= other.minor; }
    bool operator>(const Money& other) const { return minor > other.minor; }
    bool operator>=(const Money& other) const { return minor >= other.minor; }
};

inline size_t qHash(const Money& m, size_t seed = 0) {
    return hashFields(seed, m.minor, m.currency);
}

enum class BillingInterval { month, year };

template <>
inline constexpr auto enumCases<BillingInterval> = std::to_array<EnumCase<BillingInterval>>({
    {BillingInterval::month, "month"},
    {BillingInterval::year, "year"},
});
template <> inline constexpr std::string_view enumName<BillingInterval> = "BillingInterval";

} // namespace corvane
