/*
 * Declares how a team's people are listed, invited, changed and removed, and how an invitation is
 * sent again. Calls on the whole group take TeamPath and calls on one person take TeamMemberPath.
 * Inviting answers 201 with the same list schema that listing returns, while updating returns a
 * single member. Removing and resending answer 204 without a body, so they accept problem
 * documents only.
 */
#pragma once

// The people of one team under "/teams/{}/members".

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/TeamBillingSchemas.h"
#include "API/Schemas/TeamSchemas.h"

namespace corvane::Operations {

using ListMembers = PathOperation<
    api::OperationID::listMembers, TeamPath,
    api::Output<JsonStatus<200, Schemas::DataListTeamMember>, ProblemStatus<400>, ProblemStatus<401>,
                ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<500>>>;

// Follows the layout of PathJsonBodyOperation, with path, headers and body in the same order, but
// is written out because that template fixes its headers to AcceptHeaders and this call needs the
// idempotent kind. It documents 402 as well as 403 and 409, so a caller has to tell a payment
// failure from a refusal or a conflict.
struct InviteMembers {
    static constexpr api::OperationID id = api::OperationID::inviteMembers;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        using Path = TeamPath;
        Path path;
        api::IdempotentHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Schemas::InviteMemberPayload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<JsonStatus<201, Schemas::DataListTeamMember>, ProblemStatus<400>,
                               ProblemStatus<401>, ProblemStatus<402>, ProblemStatus<403>, ProblemStatus<404>,
                               ProblemStatus<409>, ProblemStatus<500>>;
};

using UpdateMember = PathJsonBodyOperation<
    api::OperationID::updateMember, TeamMemberPath, Schemas::UpdateMemberPayload,
    api::Output<JsonStatus<200, Schemas::DataTeamMember>, ProblemStatus<400>, ProblemStatus<401>,
                ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>>;

using RemoveMember =
    PathOperation<api::OperationID::removeMember, TeamMemberPath,
                  api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>,
                              ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

using ResendInvite =
    PathOperation<api::OperationID::resendInvite, TeamMemberPath,
                  api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>,
                              ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<429>, ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

} // namespace corvane::Operations

// X receives the types by name only, so their different Input shapes do not matter to the list
// itself. Code expanded from it has to cope with inputs that have no body, such as that of
// ResendInvite.
#define CORVANE_TEAM_MEMBER_OPERATIONS(X)                                                                    \
    X(listMembers, ListMembers)                                                                              \
    X(inviteMembers, InviteMembers)                                                                          \
    X(updateMember, UpdateMember)                                                                            \
    X(removeMember, RemoveMember)                                                                            \
    X(resendInvite, ResendInvite)
