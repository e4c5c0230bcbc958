#pragma once

#include "Coding/Json.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// The signed-in account. Never stored: fetched at each launch and sign-in.
struct User {
    QString id;
    QString email;
    QString name; // may be empty
    bool mfaEnabled = false;
    QDateTime createdAt;
    std::optional<QString> country;
    std::optional<QString> phoneE164;
    std::optional<QDateTime> phoneVerifiedAt; // none while the phone is not confirmed
    std::optional<QString> preferredCurrency; // upper-case ISO 4217 code
    std::optional<bool> trialUsed;            // a trial is offered only when this is false

    // For the avatar: the first characters of the first two words of the name (words split at
    // spaces only), else the first character of the e-mail address, upper-cased in full ("ß" gives
    // "SS").
    QString initials() const;

    bool operator==(const User&) const = default;
};

inline size_t qHash(const User& u, size_t seed = 0) {
    return hashFields(seed, u.id, u.email, u.name, u.mfaEnabled, u.createdAt, u.country, u.phoneE164,
                      u.phoneVerifiedAt, u.preferredCurrency, u.trialUsed);
}

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::User> =
    fieldList(field("id", &User::id), field("email", &User::email), field("name", &User::name),
              field("mfaEnabled", &User::mfaEnabled), field("createdAt", &User::createdAt),
              field("country", &User::country), field("phoneE164", &User::phoneE164),
              field("phoneVerifiedAt", &User::phoneVerifiedAt),
              field("preferredCurrency", &User::preferredCurrency), field("trialUsed", &User::trialUsed));
