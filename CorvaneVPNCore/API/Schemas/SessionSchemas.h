/*
 * Typed values for the JSON that starts, completes, renews and lists sign-ins. The records list
 * their keys in jsonFields() and spell their enumerations through friend enumCasesOf() tables,
 * while the two union records offer jsonOneOf() in place of a key table. A verified code yields
 * either a session or a challenge token for the second factor; the second-factor check yields
 * either a session or a step-up deadline. Session is held by both completing records, so a change
 * to it reaches both unions. The records check no values and share no state.
 */
#pragma once

// The e-mail code sign-in and the outcome of every sign-in: the session, the results of the
// sign-in step and of the second factor (two unions chosen by "status"), the renewal of a
// session, the account's signed-in sessions, and the hand-off token for the web pages.

#include "API/Schemas/Envelopes.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Components::Schemas {

// What a completed sign-in hands over. SignInCompleted and AuthenticatedResult each hold one by
// value, so it has to be defined before them.
struct Session {
    QString accessToken;
    QString csrfToken;
    QDateTime expiresAt;
    // Optional, unlike the other two tokens, so code that fills RefreshSessionPayload from it must
    // test it first: that body takes a plain QString. An absent token and an empty one compare
    // unequal.
    std::optional<QString> refreshToken;
    User user;

    static constexpr auto jsonFields() {
        using S = Session;
        return fieldList(field("accessToken", &S::accessToken), field("csrfToken", &S::csrfToken),
                         field("expiresAt", &S::expiresAt), field("refreshToken", &S::refreshToken),
                         field("user", &S::user));
    }
    // Compares the tokens and the expiry as well as the user, so two sessions of one user with
    // different access tokens are unequal.
    bool operator==(const Session&) const = default;
};

// A second-factor check that completed a sign-in.
struct SignInCompleted {
    enum class StatusPayload { authenticated };
    // Being a friend defined inside the struct, this is found only by argument-dependent lookup on
    // the enumeration. The unnamed parameter picks the overload; its value is not used.
    friend constexpr auto enumCasesOf(StatusPayload) {
        return caseTable<StatusPayload>("SignInCompleted.StatusPayload",
                                        {{StatusPayload::authenticated, "authenticated"}});
    }

    Session session;
    // Value-initialised to the single case, so a default-built record already carries the tag that
    // its union expects.
    StatusPayload status{};

    static constexpr auto jsonFields() {
        return fieldList(field("session", &SignInCompleted::session),
                         field("status", &SignInCompleted::status));
    }
    bool operator==(const SignInCompleted&) const = default;
};

// A second-factor check that granted a step-up.
struct StepUpGranted {
    enum class StatusPayload { stepUpGranted };
    friend constexpr auto enumCasesOf(StatusPayload) {
        // The raw value has to stay equal to the second tag of DataMfaVerifyResultPayload; the two
        // strings are written separately and no check here ties them.
        return caseTable<StatusPayload>("StepUpGranted.StatusPayload",
                                        {{StatusPayload::stepUpGranted, "step_up_granted"}});
    }

    StatusPayload status{};
    // A step-up yields this deadline and no Session, so code handling this outcome has no new
    // tokens to store.
    QDateTime validUntil;

    static constexpr auto jsonFields() {
        return fieldList(field("status", &StepUpGranted::status),
                         field("validUntil", &StepUpGranted::validUntil));
    }
    bool operator==(const StepUpGranted&) const = default;
};

// A sign-in step that completed.
struct AuthenticatedResult {
    enum class StatusPayload { authenticated };
    friend constexpr auto enumCasesOf(StatusPayload) {
        return caseTable<StatusPayload>("AuthenticatedResult.StatusPayload",
                                        {{StatusPayload::authenticated, "authenticated"}});
    }

    // The one member that SignInCompleted lacks; the session and the "authenticated" tag are alike
    // in both.
    bool isNewUser = false;
    Session session;
    StatusPayload status{};

    static constexpr auto jsonFields() {
        using S = AuthenticatedResult;
        return fieldList(field("isNewUser", &S::isNewUser), field("session", &S::session),
                         field("status", &S::status));
    }
    bool operator==(const AuthenticatedResult&) const = default;
};

// A sign-in step that needs a second factor.
struct MfaRequiredResult {
    enum class MethodsPayloadPayload { totp, passkey, recoveryCode, emailOtp };
    friend constexpr auto enumCasesOf(MethodsPayloadPayload) {
        using enum MethodsPayloadPayload;
        return caseTable<MethodsPayloadPayload>(
            "MfaRequiredResult.MethodsPayloadPayload",
            {{totp, "totp"}, {passkey, "passkey"}, {recoveryCode, "recovery_code"}, {emailOtp, "email_otp"}});
    }
    enum class StatusPayload { mfaRequired };
    friend constexpr auto enumCasesOf(StatusPayload) {
        return caseTable<StatusPayload>("MfaRequiredResult.StatusPayload",
                                        {{StatusPayload::mfaRequired, "mfa_required"}});
    }

    // Takes the place of the session in this outcome: there is no access token until the second
    // factor is done.
    QString challengeToken;
    QDateTime expiresAt;
    // The list may be empty, and its order counts in equality: {totp, passkey} differs from
    // {passkey, totp}.
    QList<MethodsPayloadPayload> methods;
    StatusPayload status{};

    static constexpr auto jsonFields() {
        using S = MfaRequiredResult;
        return fieldList(field("challengeToken", &S::challengeToken), field("expiresAt", &S::expiresAt),
                         field("methods", &S::methods), field("status", &S::status));
    }
    bool operator==(const MfaRequiredResult&) const = default;
};

// "data" of DataVerifyOtpResult: the sign-in step, chosen by "status".
struct DataVerifyOtpResultPayload {
    // A default-built value holds the first alternative, AuthenticatedResult. Reading the other
    // one with std::get throws, so test with std::get_if or use std::visit.
    std::variant<AuthenticatedResult, MfaRequiredResult> value;

    // The tags stand in the order of the variant's alternatives, and each equals the raw value of
    // that alternative's StatusPayload: "mfa_required" is second, as is MfaRequiredResult. Change
    // the two lists together.
    static constexpr auto jsonOneOf() { return discriminatedBy("status", {"authenticated", "mfa_required"}); }
    bool operator==(const DataVerifyOtpResultPayload&) const = default;
};

// "data" of DataMfaVerifyResult: the second-factor check, chosen by "status".
struct DataMfaVerifyResultPayload {
    std::variant<SignInCompleted, StepUpGranted> value;

    static constexpr auto jsonOneOf() {
        // Here "authenticated" stands for SignInCompleted, while in DataVerifyOtpResultPayload it
        // stands for AuthenticatedResult. The tag has meaning only within its own union.
        return discriminatedBy("status", {"authenticated", "step_up_granted"});
    }
    bool operator==(const DataMfaVerifyResultPayload&) const = default;
};

// Asks for a one-time code by e-mail, to sign in or to confirm a sensitive action.
struct RequestOtpPayload {
    enum class PurposePayload { signIn, stepUp };
    friend constexpr auto enumCasesOf(PurposePayload) {
        using enum PurposePayload;
        return caseTable<PurposePayload>("RequestOtpPayload.PurposePayload",
                                         {{signIn, "sign_in"}, {stepUp, "step_up"}});
    }

    std::optional<QString> email;
    // Leaving this unset is not the same value as signIn, even though signIn is the first case.
    std::optional<PurposePayload> purpose;

    static constexpr auto jsonFields() {
        return fieldList(field("email", &RequestOtpPayload::email),
                         field("purpose", &RequestOtpPayload::purpose));
    }
    bool operator==(const RequestOtpPayload&) const = default;
};

struct RequestOtpResult {
    QString email;
    // A span and not a point in time, unlike the QDateTime deadlines of the other records, so a
    // countdown needs a starting moment kept by the caller. The same goes for resendAfterSeconds.
    qint64 expiresInSeconds = 0;
    qint64 resendAfterSeconds = 0;

    static constexpr auto jsonFields() {
        using S = RequestOtpResult;
        return fieldList(field("email", &S::email), field("expiresInSeconds", &S::expiresInSeconds),
                         field("resendAfterSeconds", &S::resendAfterSeconds));
    }
    bool operator==(const RequestOtpResult&) const = default;
};

// Renews a session, or ends it on sign-out.
struct RefreshSessionPayload {
    QString refreshToken;

    static constexpr auto jsonFields() {
        return fieldList(field("refreshToken", &RefreshSessionPayload::refreshToken));
    }
    bool operator==(const RefreshSessionPayload&) const = default;
};

// One signed-in session of the account, in a browser or an application.
struct BrowserSession {
    enum class KindPayload { browser, app };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>("BrowserSession.KindPayload", {{browser, "browser"}, {app, "app"}});
    }

    QDateTime createdAt;
    bool current = false;
    QString id;
    QString ipMasked;
    // Starts as browser, the first case, so a record built by hand for an application has to set
    // it.
    KindPayload kind{};
    QString label;
    QDateTime lastActiveAt;
    QString location;
    bool trusted = false;

    static constexpr auto jsonFields() {
        using S = BrowserSession;
        return fieldList(field("createdAt", &S::createdAt), field("current", &S::current),
                         field("id", &S::id), field("ipMasked", &S::ipMasked), field("kind", &S::kind),
                         field("label", &S::label), field("lastActiveAt", &S::lastActiveAt),
                         field("location", &S::location), field("trusted", &S::trusted));
    }
    bool operator==(const BrowserSession&) const = default;
};

// A one-time token for signing in to the service's web pages.
struct WebHandoff {
    QDateTime expiresAt;
    QString token;

    static constexpr auto jsonFields() {
        return fieldList(field("expiresAt", &WebHandoff::expiresAt), field("token", &WebHandoff::token));
    }
    bool operator==(const WebHandoff&) const = default;
};

using DataRequestOtpResult = Data<RequestOtpResult>;
using DataSession = Data<Session>;
using DataListBrowserSession = DataList<BrowserSession>;
using DataVerifyOtpResult = Data<DataVerifyOtpResultPayload>;
using DataMfaVerifyResult = Data<DataMfaVerifyResultPayload>;
using DataWebHandoff = Data<WebHandoff>;

} // namespace corvane::Components::Schemas
