#pragma once

// The account's second factors: the ways to prove one, the registered factors, and a started
// authenticator-app enrolment.

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvane {

// The raw values are the method names of the service's second-factor verification.
enum class SecondFactorMethod { totp, passkey, recoveryCode, emailOtp };

template <>
inline constexpr auto enumCases<SecondFactorMethod> = std::to_array<EnumCase<SecondFactorMethod>>({
    {SecondFactorMethod::totp, "totp"},
    {SecondFactorMethod::passkey, "passkey"},
    {SecondFactorMethod::recoveryCode, "recovery_code"},
    {SecondFactorMethod::emailOtp, "email_otp"},
});
template <> inline constexpr std::string_view enumName<SecondFactorMethod> = "SecondFactorMethod";

// The card of a method on the sign-in and step-up pages.
QString title(SecondFactorMethod method);      // "Authenticator app"
QString helpText(SecondFactorMethod method);   // "Enter the 6-digit code from your app"
QString symbolName(SecondFactorMethod method); // a system symbol name, "key"

// One registered factor. Identified by `id`, which removes it.
struct MfaFactor {
    enum class Kind { totp, passkey };

    QString id;
    Kind kind = Kind::totp;
    QString label; // the passkey's name, or the authenticator app's label
    QDateTime createdAt;

    bool operator==(const MfaFactor&) const = default;
};

template <>
inline constexpr auto enumCases<MfaFactor::Kind> = std::to_array<EnumCase<MfaFactor::Kind>>({
    {MfaFactor::Kind::totp, "totp"},
    {MfaFactor::Kind::passkey, "passkey"},
});
template <> inline constexpr std::string_view enumName<MfaFactor::Kind> = "MfaFactor.Kind";

struct MfaOverview {
    static constexpr qint64 recoveryCodeSetSize = 10; // codes in a full set

    bool enabled = false;
    QList<MfaFactor> factors; // in the service's order
    qint64 recoveryCodesRemaining = 0;

    bool operator==(const MfaOverview&) const = default;
};

// A started authenticator-app enrolment, confirmed with `id` and the app's first code.
struct TotpEnrolment {
    QString id;
    QString secret;     // as typed into an authenticator app
    QString otpauthURL; // drawn as a QR code

    // The secret in runs of four characters with one space between runs ("ABCD EFGH IJ").
    QString groupedSecret() const;

    bool operator==(const TotpEnrolment&) const = default;
};

inline size_t qHash(const MfaFactor& f, size_t seed = 0) {
    return hashFields(seed, f.id, f.kind, f.label, f.createdAt);
}
inline size_t qHash(const MfaOverview& o, size_t seed = 0) {
    return hashFields(seed, o.enabled, o.factors, o.recoveryCodesRemaining);
}
inline size_t qHash(const TotpEnrolment& e, size_t seed = 0) {
    return hashFields(seed, e.id, e.secret, e.otpauthURL);
}

} // namespace corvane
