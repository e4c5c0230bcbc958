#pragma once

// The user's invitations into teams under "/me/invitations": list the pending ones, accept or
// decline one.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Operations {

// The one path parameter of "/me/invitations/{}…".
struct InvitationIdPath {
    QString invitationId;
    friend bool operator==(const InvitationIdPath&, const InvitationIdPath&) = default;
};

// GET "/me/invitations"
using ListInvitations =
    PlainOperation<api::OperationID::listInvitations,
                   api::Output<api::JsonStatus<200, Components::Schemas::DataListTeamInvitation>,
                               api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// POST "/me/invitations/{}/accept" with the version of the team's visibility notice.
struct AcceptInvitation {
    static constexpr api::OperationID id = api::OperationID::acceptInvitation;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        using Path = InvitationIdPath;
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Components::Schemas::AcceptInvitationPayload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<200, Components::Schemas::DataUser>, api::ProblemStatus<400>,
                               api::ProblemStatus<401>, api::ProblemStatus<403>, api::ProblemStatus<404>,
                               api::ProblemStatus<409>, api::ProblemStatus<500>>;
};

// POST "/me/invitations/{}/decline", without a body.
struct DeclineInvitation {
    static constexpr api::OperationID id = api::OperationID::declineInvitation;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        using Path = InvitationIdPath;
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::Status<204>, api::ProblemStatus<400>, api::ProblemStatus<401>,
                               api::ProblemStatus<404>, api::ProblemStatus<500>>;
};

} // namespace corvane::Operations

#define CORVANE_INVITATION_OPERATIONS(X)                                                                     \
    X(listInvitations, ListInvitations)                                                                      \
    X(acceptInvitation, AcceptInvitation) X(declineInvitation, DeclineInvitation)
