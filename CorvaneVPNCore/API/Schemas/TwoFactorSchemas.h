#pragma once

// Second sign-in factors: the overview with its factors, the verification request and the start
// of an authenticator-app enrolment.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct MfaFactor {
    enum class KindPayload { totp, passkey };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>("MfaFactor.KindPayload", {{totp, "totp"}, {passkey, "passkey"}});
    }

    QDateTime createdAt;
    QString id;
    KindPayload kind{};
    QString label;
    std::optional<QDateTime> lastUsedAt;

    static constexpr auto jsonFields() {
        using S = MfaFactor;
        return std::make_tuple(field("createdAt", &S::createdAt), field("id", &S::id),
                               field("kind", &S::kind), field("label", &S::label),
                               field("lastUsedAt", &S::lastUsedAt));
    }
    bool operator==(const MfaFactor&) const = default;
};

struct MfaOverview {
    bool enabled = false;
    QList<MfaFactor> factors;
    qint64 recoveryCodesRemaining = 0;
    bool required = false;

    static constexpr auto jsonFields() {
        using S = MfaOverview;
        return std::make_tuple(field("enabled", &S::enabled), field("factors", &S::factors),
                               field("recoveryCodesRemaining", &S::recoveryCodesRemaining),
                               field("required", &S::required));
    }
    bool operator==(const MfaOverview&) const = default;
};

struct MfaVerifyPayload {
    // The passkey assertion, passed on as the platform produced it.
    using AssertionPayload = JsonObjectPayload;

    enum class ClientPayload { browser, native };
    friend constexpr auto enumCasesOf(ClientPayload) {
        using enum ClientPayload;
        return caseTable<ClientPayload>("MfaVerifyPayload.ClientPayload",
                                        {{browser, "browser"}, {native, "native"}});
    }
    enum class MethodPayload { totp, passkey, recoveryCode, emailOtp };
    friend constexpr auto enumCasesOf(MethodPayload) {
        using enum MethodPayload;
        return caseTable<MethodPayload>(
            "MfaVerifyPayload.MethodPayload",
            {{totp, "totp"}, {passkey, "passkey"}, {recoveryCode, "recovery_code"}, {emailOtp, "email_otp"}});
    }
    enum class PurposePayload { signIn, stepUp };
    friend constexpr auto enumCasesOf(PurposePayload) {
        using enum PurposePayload;
        return caseTable<PurposePayload>("MfaVerifyPayload.PurposePayload",
                                         {{signIn, "sign_in"}, {stepUp, "step_up"}});
    }

    std::optional<AssertionPayload> assertion;
    std::optional<QString> challengeToken;
    std::optional<ClientPayload> client;
    std::optional<QString> code;
    std::optional<QString> credentialId;
    std::optional<QString> deviceName;
    MethodPayload method{};
    std::optional<PurposePayload> purpose;
    std::optional<bool> trustBrowser;

    static constexpr auto jsonFields() {
        using S = MfaVerifyPayload;
        return std::make_tuple(field("assertion", &S::assertion), field("challengeToken", &S::challengeToken),
                               field("client", &S::client), field("code", &S::code),
                               field("credentialId", &S::credentialId), field("deviceName", &S::deviceName),
                               field("method", &S::method), field("purpose", &S::purpose),
                               field("trustBrowser", &S::trustBrowser));
    }
    bool operator==(const MfaVerifyPayload&) const = default;
};

// A started authenticator-app enrolment; the URL stays text and is not parsed.
struct TotpEnrolment {
    QString enrolmentId;
    QString otpauthUrl;
    QString secret;

    static constexpr auto jsonFields() {
        using S = TotpEnrolment;
        return std::make_tuple(field("enrolmentId", &S::enrolmentId), field("otpauthUrl", &S::otpauthUrl),
                               field("secret", &S::secret));
    }
    bool operator==(const TotpEnrolment&) const = default;
};

using DataMfaOverview = Data<MfaOverview>;
using DataTotpEnrolment = Data<TotpEnrolment>;

} // namespace corvane::Components::Schemas
