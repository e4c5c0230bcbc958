/*
 * Gives the JSON shapes for listing, adding and checking second factors. An authenticator app is
 * added in two steps: TotpEnrolment supplies an enrolmentId, and ConfirmTotpPayload returns it
 * with a code and a label. A passkey goes through RegisterPasskeyPayload instead. EnrolmentResult
 * carries the new factor as an MfaFactor, the type that MfaOverview also lists. The structs keep
 * nothing between steps, so the caller holds the ids and challenge tokens and passes them on.
 */
#pragma once

// Second sign-in factors: the overview with its factors, the verification request, the setup of
// an authenticator app and of a passkey, and the recovery codes.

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
    // Unset means that no use is recorded, so check for a value before formatting the time.
    std::optional<QDateTime> lastUsedAt;

    static constexpr auto jsonFields() {
        using S = MfaFactor;
        return fieldList(field("createdAt", &S::createdAt), field("id", &S::id), field("kind", &S::kind),
                         field("label", &S::label), field("lastUsedAt", &S::lastUsedAt));
    }
    bool operator==(const MfaFactor&) const = default;
};

struct MfaOverview {
    bool enabled = false;
    QList<MfaFactor> factors;
    // Only the number left; the codes themselves travel in RecoveryCodes.
    qint64 recoveryCodesRemaining = 0;
    // Independent of enabled: the struct can say that a second factor is required while none is
    // enabled, so callers need to look at both.
    bool required = false;

    static constexpr auto jsonFields() {
        using S = MfaOverview;
        return fieldList(field("enabled", &S::enabled), field("factors", &S::factors),
                         field("recoveryCodesRemaining", &S::recoveryCodesRemaining),
                         field("required", &S::required));
    }
    bool operator==(const MfaOverview&) const = default;
};

// One body covers all four methods, so whatever only some of them need is optional. The struct
// does not tie the fields to the method: the caller fills those that belong to it, such as
// assertion for passkey, and leaves the rest unset.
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
        // Enumerator and JSON string differ for two methods: recoveryCode becomes "recovery_code"
        // and emailOtp becomes "email_otp". Renaming an enumerator leaves the JSON alone; changing
        // a string alters what is exchanged.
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

    // AssertionPayload and RegisterPasskeyPayload::AttestationPayload are aliases of the same
    // JsonObjectPayload, so the compiler does not notice when one is passed for the other.
    std::optional<AssertionPayload> assertion;
    std::optional<QString> challengeToken;
    std::optional<ClientPayload> client;
    std::optional<QString> code;
    std::optional<QString> credentialId;
    std::optional<QString> deviceName;
    // The one member that is not optional. Left untouched it is totp, the enumerator with value 0,
    // so a request for another method must set it.
    MethodPayload method{};
    std::optional<PurposePayload> purpose;
    // Unset and false are different requests: unset leaves the key out, while false is written as
    // a value.
    std::optional<bool> trustBrowser;

    static constexpr auto jsonFields() {
        using S = MfaVerifyPayload;
        return fieldList(field("assertion", &S::assertion), field("challengeToken", &S::challengeToken),
                         field("client", &S::client), field("code", &S::code),
                         field("credentialId", &S::credentialId), field("deviceName", &S::deviceName),
                         field("method", &S::method), field("purpose", &S::purpose),
                         field("trustBrowser", &S::trustBrowser));
    }
    bool operator==(const MfaVerifyPayload&) const = default;
};

// A started authenticator-app enrolment; the URL stays text and is not parsed.
struct TotpEnrolment {
    // Keep this until the code is confirmed, because ConfirmTotpPayload has to name the same
    // enrolment.
    QString enrolmentId;
    QString otpauthUrl;
    QString secret;

    static constexpr auto jsonFields() {
        using S = TotpEnrolment;
        return fieldList(field("enrolmentId", &S::enrolmentId), field("otpauthUrl", &S::otpauthUrl),
                         field("secret", &S::secret));
    }
    bool operator==(const TotpEnrolment&) const = default;
};

// Asks for the options of a passkey assertion; without a challenge token it confirms a step-up.
struct PasskeyOptionsPayload {
    std::optional<QString> challengeToken;

    static constexpr auto jsonFields() {
        return fieldList(field("challengeToken", &PasskeyOptionsPayload::challengeToken));
    }
    bool operator==(const PasskeyOptionsPayload&) const = default;
};

struct ConfirmTotpPayload {
    QString code;
    // Must come from the TotpEnrolment whose secret produced the code. If two enrolments were
    // started, mixing them would pair a code with the wrong secret.
    QString enrolmentId;
    QString label;

    static constexpr auto jsonFields() {
        using S = ConfirmTotpPayload;
        return fieldList(field("code", &S::code), field("enrolmentId", &S::enrolmentId),
                         field("label", &S::label));
    }
    bool operator==(const ConfirmTotpPayload&) const = default;
};

struct RegisterPasskeyPayload {
    // The passkey's registration, passed on as the platform produced it.
    using AttestationPayload = JsonObjectPayload;

    // Optional, unlike the two strings below: a missing attestation can be told from an empty
    // object, whereas credentialId and label are present even when empty.
    std::optional<AttestationPayload> attestation;
    QString credentialId;
    QString label;

    static constexpr auto jsonFields() {
        using S = RegisterPasskeyPayload;
        return fieldList(field("attestation", &S::attestation), field("credentialId", &S::credentialId),
                         field("label", &S::label));
    }
    bool operator==(const RegisterPasskeyPayload&) const = default;
};

struct RecoveryCodes {
    // Order counts in the comparison: the same codes in another sequence make two RecoveryCodes
    // unequal.
    QList<QString> codes;
    QDateTime generatedAt;

    static constexpr auto jsonFields() {
        return fieldList(field("codes", &RecoveryCodes::codes),
                         field("generatedAt", &RecoveryCodes::generatedAt));
    }
    bool operator==(const RecoveryCodes&) const = default;
};

// A factor just added, with recovery codes when the service issues them along.
struct EnrolmentResult {
    MfaFactor factor;
    // std::optional needs the complete type, so RecoveryCodes has to be defined above this struct.
    // Unset means no codes came along, which differs from a RecoveryCodes with an empty list.
    std::optional<RecoveryCodes> recoveryCodes;

    static constexpr auto jsonFields() {
        return fieldList(field("factor", &EnrolmentResult::factor),
                         field("recoveryCodes", &EnrolmentResult::recoveryCodes));
    }
    bool operator==(const EnrolmentResult&) const = default;
};

using DataMfaOverview = Data<MfaOverview>;
using DataTotpEnrolment = Data<TotpEnrolment>;
using DataEnrolmentResult = Data<EnrolmentResult>;
using DataRecoveryCodes = Data<RecoveryCodes>;

} // namespace corvane::Components::Schemas
