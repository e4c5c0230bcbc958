/*
 * Describes the sign-in and session calls as types, with no code that runs: each ties an operation
 * identifier to its input and to the statuses it may answer with. Most are aliases of shared
 * templates that take the identifier, the payload and the output. Logout and RefreshSession are
 * written out as structs because their body may be absent. The macro at the end pairs method names
 * with these types, so a new operation needs both a type here and an entry there.
 */
#pragma once

// Signing in and keeping the session going, under "/auth". Every one is a POST without path,
// query or header parameters of its own.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/SessionSchemas.h"
#include "API/Schemas/SignInPayloads.h"
#include "API/Schemas/TwoFactorSchemas.h"

namespace corvane::Operations {

// The three operations that finish a sign-in started elsewhere answer alike.
using CompletedSignInOutput =
    api::Output<api::JsonStatus<200, Components::Schemas::DataVerifyOtpResult>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<403>, api::ProblemStatus<404>,
                api::ProblemStatus<500>, api::ProblemStatus<503>>;

// POST "/auth/apple"
using CompleteAppleSignIn = JsonBodyOperation<api::OperationID::completeAppleSignIn,
                                              Components::Schemas::AppleSignInPayload, CompletedSignInOutput>;

// POST "/auth/handoff", without a body.
using StartWebHandoff = PlainOperation<api::OperationID::startWebHandoff,
                                       api::Output<api::JsonStatus<200, Components::Schemas::DataWebHandoff>,
                                                   api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// POST "/auth/logout"; the refresh token to end goes along when there is one.
struct Logout {
    // A compile-time constant, so the identifier belongs to the type and takes no room in an
    // Input.
    static constexpr api::OperationID id = api::OperationID::logout;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    // APIProtocol's macro looks up the nested names Input and Output in each operation it is
    // given, so a struct written by hand has to use exactly these names.
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        // Three cases can be told apart: no body at all, a body with a refresh token, and whatever
        // else the payload type allows. An Input made without naming this member has no body, as
        // an optional starts empty.
        std::optional<api::JsonRequestBody<Components::Schemas::RefreshSessionPayload>> body;
        // Compares the headers and then the body. Two absent bodies are equal, and an absent one
        // never equals a present one. The default needs both member types to be comparable
        // themselves; a new member joins the comparison without a change here.
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::Status<204>, api::ProblemStatus<400>, api::ProblemStatus<500>>;
};

// POST "/auth/mfa/passkey-options"; the options come back as the service wrote them.
using BeginPasskeyAssertion =
    JsonBodyOperation<api::OperationID::beginPasskeyAssertion, Components::Schemas::PasskeyOptionsPayload,
                      api::Output<api::JsonStatus<200, Components::Schemas::DataOptions>,
                                  api::ProblemStatus<400>, api::ProblemStatus<409>, api::ProblemStatus<500>>>;

// POST "/auth/mfa/verify"
using VerifyMfa = JsonBodyOperation<
    api::OperationID::verifyMfa, Components::Schemas::MfaVerifyPayload,
    api::Output<api::JsonStatus<200, Components::Schemas::DataMfaVerifyResult>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<429>, api::ProblemStatus<500>>>;

// The two browser flows start alike: an authorization address and a state.
template <api::OperationID Id, typename Payload, typename Result>
using StartWebSignIn = JsonBodyOperation<Id, Payload,
                                         api::Output<api::JsonStatus<200, Result>, api::ProblemStatus<400>,
                                                     api::ProblemStatus<500>, api::ProblemStatus<503>>>;

// POST "/auth/oauth/apple"
using StartAppleWebSignIn =
    StartWebSignIn<api::OperationID::startAppleWebSignIn, Components::Schemas::AppleWebStartPayload,
                   Components::Schemas::DataAppleWebStartResult>;

// POST "/auth/oauth/apple/callback"
using CompleteAppleWebSignIn =
    JsonBodyOperation<api::OperationID::completeAppleWebSignIn, Components::Schemas::AppleWebCallbackPayload,
                      CompletedSignInOutput>;

// POST "/auth/oauth/google/callback"
using CompleteGoogleSignIn =
    JsonBodyOperation<api::OperationID::completeGoogleSignIn, Components::Schemas::GoogleCallbackPayload,
                      CompletedSignInOutput>;

// POST "/auth/oauth/google"
using StartGoogleSignIn =
    StartWebSignIn<api::OperationID::startGoogleSignIn, Components::Schemas::GoogleStartPayload,
                   Components::Schemas::DataGoogleStartResult>;

// POST "/auth/otp"
using RequestOtp =
    JsonBodyOperation<api::OperationID::requestOtp, Components::Schemas::RequestOtpPayload,
                      api::Output<api::JsonStatus<200, Components::Schemas::DataRequestOtpResult>,
                                  api::ProblemStatus<400>, api::ProblemStatus<429>, api::ProblemStatus<500>>>;

// POST "/auth/refresh"; the body is optional, as it is for logout.
struct RefreshSession {
    // Must differ from the identifier in Logout: the two inputs carry the same payload type, so
    // the body doesn't tell the operations apart.
    static constexpr api::OperationID id = api::OperationID::refreshSession;
    using AcceptableContentType = api::JsonContentTypes;
    // Has the same members as Logout::Input but is a separate type, so one can't be passed for the
    // other. The accepted content types differ too, because success here is a 200 with a JSON
    // session, while logout succeeds with a bare 204.
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        // Test it before reading the payload: dereferencing an empty optional is undefined
        // behaviour.
        std::optional<api::JsonRequestBody<Components::Schemas::RefreshSessionPayload>> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<200, Components::Schemas::DataSession>,
                               api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<500>>;
};

// POST "/auth/verify"
using VerifyOtp =
    JsonBodyOperation<api::OperationID::verifyOtp, Components::Schemas::VerifyOtpPayload,
                      api::Output<api::JsonStatus<200, Components::Schemas::DataVerifyOtpResult>,
                                  api::ProblemStatus<400>, api::ProblemStatus<403>, api::ProblemStatus<404>,
                                  api::ProblemStatus<429>, api::ProblemStatus<500>>>;

} // namespace corvane::Operations

// Calls X once per operation with the method name and the type name. With the macro in
// APIProtocol, X(logout, Logout) becomes a virtual logout() that takes Operations::Logout::Input.
// The entries have no separators and no namespace, so X has to supply both. They follow the order
// of the paths, which puts startGoogleSignIn before completeGoogleSignIn, unlike the declarations
// above. Every line but the last needs its trailing backslash, and a line comment between entries
// would swallow the rest of the list.
#define CORVANE_AUTH_OPERATIONS(X)                                                                           \
    X(completeAppleSignIn, CompleteAppleSignIn)                                                              \
    X(startWebHandoff, StartWebHandoff)                                                                      \
    X(logout, Logout)                                                                                        \
    X(beginPasskeyAssertion, BeginPasskeyAssertion)                                                          \
    X(verifyMfa, VerifyMfa)                                                                                  \
    X(startAppleWebSignIn, StartAppleWebSignIn)                                                              \
    X(completeAppleWebSignIn, CompleteAppleWebSignIn)                                                        \
    X(startGoogleSignIn, StartGoogleSignIn)                                                                  \
    X(completeGoogleSignIn, CompleteGoogleSignIn)                                                            \
    X(requestOtp, RequestOtp)                                                                                \
    X(refreshSession, RefreshSession) X(verifyOtp, VerifyOtp)
