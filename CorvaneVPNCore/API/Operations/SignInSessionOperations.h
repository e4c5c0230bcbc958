/*
 * Lists the account's browser sessions and ends them, either one by identifier or the others
 * together. Ending the others takes no path and documents no 400, 404 or 409, whereas ending one
 * can fail with each of these. Both answer 204 without a body, so a caller that needs the
 * remaining sessions has to list them again.
 */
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

using RevokeSession = PathOperation<api::OperationID::revokeSession, SessionIdPath,
                                    api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>,
                                                ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>,
                                    api::ProblemOnlyContentTypes>;

} // namespace corvane::Operations

// The first argument of a row equals the id of its second, as in RevokeSession::id and
// revokeSession.
#define CORVANE_SIGN_IN_SESSION_OPERATIONS(X)                                                                \
    X(listSessions, ListSessions)                                                                            \
    X(revokeOtherSessions, RevokeOtherSessions)                                                              \
    X(revokeSession, RevokeSession)
