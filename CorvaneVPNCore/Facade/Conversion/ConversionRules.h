#pragma once

// The rules every schema-to-domain converter follows: conversions never fail, an unknown text
// gives the default the converter names, and every address the service sends for opening goes
// through openableLink().

#include "Billing/Money.h"
#include "Coding/RawValue.h"
#include "Models/Protection.h"
#include "Support/OpenableLink.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane::convert {

// The case whose raw value is the text, else the fallback.
template <RawEnum E> E enumFromText(QStringView text, E fallback) {
    return fromRawValue<E>(text).value_or(fallback);
}

// A schema enumeration carried over to the domain's by its raw text.
template <RawEnum E, RawEnum S> E enumFromSchema(S value, E fallback) {
    return enumFromText<E>(rawValue(value), fallback);
}

// "off" and "strict" exactly, any other level standard.
inline PhishingProtection protectionLevel(QStringView text) {
    return phishingProtectionFromServiceValue(text);
}

// "year" exactly, anything else a month.
inline BillingInterval billingInterval(QStringView text) {
    return text == QLatin1String("year") ? BillingInterval::year : BillingInterval::month;
}

// A list that is present and not empty, else nothing.
inline std::optional<QList<QString>> nonEmpty(const std::optional<QList<QString>>& list) {
    if (!list || list->isEmpty())
        return std::nullopt;
    return list;
}

} // namespace corvane::convert
