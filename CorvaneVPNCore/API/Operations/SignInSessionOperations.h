#pragma once

// Where the account is signed in, and ending those sign-ins.

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/SessionSchemas.h"

namespace corvane::Operations {

using ListSessions = PlainOperation<
    api::OperationID::listSessions,
    api::Output<JsonStatus<200, Schemas::DataListBrowserSession>, ProblemStatus<401>, ProblemStatus<500>>>;

using RevokeOtherSessions =
    PlainOperation<api::OperationID::revokeOtherSessions,
                   api::Output<api::Status<204>, ProblemStatus<401>, ProblemStatus<500>>,
                   api::ProblemOnlyContentTypes>;

struct RevokeSession {
    static constexpr api::OperationID id = api::OperationID::revokeSession;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        struct Path {
            QString sessionId;
            friend bool operator==(const Path&, const Path&) = default;
        };
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<404>,
                               ProblemStatus<409>, ProblemStatus<500>>;
};

} // namespace corvane::Operations

#define CORVANE_SIGN_IN_SESSION_OPERATIONS(X)                                                                \
    X(listSessions, ListSessions)                                                                            \
    X(revokeOtherSessions, RevokeOtherSessions)                                                              \
    X(revokeSession, RevokeSession)
