#pragma once

// The user's invitations into teams under "/me/invitations": list the pending ones, accept or
// decline one.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Operations {

// GET "/me/invitations"
using ListInvitations =
    PlainOperation<api::OperationID::listInvitations,
                   api::Output<api::JsonStatus<200, Components::Schemas::DataListTeamInvitation>,
                               api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// POST "/me/invitations/{}/accept" with the version of the team's visibility notice.
using AcceptInvitation = PathJsonBodyOperation<
    api::OperationID::acceptInvitation, InvitationIdPath, Components::Schemas::AcceptInvitationPayload,
    api::Output<api::JsonStatus<200, Components::Schemas::DataUser>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<403>, api::ProblemStatus<404>,
                api::ProblemStatus<409>, api::ProblemStatus<500>>>;

// POST "/me/invitations/{}/decline", without a body.
using DeclineInvitation =
    PathOperation<api::OperationID::declineInvitation, InvitationIdPath,
                  api::Output<api::Status<204>, api::ProblemStatus<400>, api::ProblemStatus<401>,
                              api::ProblemStatus<404>, api::ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

} // namespace corvane::Operations

#define CORVANE_INVITATION_OPERATIONS(X)                                                                     \
    X(listInvitations, ListInvitations)                                                                      \
    X(acceptInvitation, AcceptInvitation) X(declineInvitation, DeclineInvitation)
