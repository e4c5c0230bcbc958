#pragma once

// The people of one team under "/teams/{}/members".

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/TeamBillingSchemas.h"
#include "API/Schemas/TeamSchemas.h"

namespace corvane::Operations {

// The team alone, or the team and one of its people, filled in that order.
struct TeamPath {
    QString teamId;
    friend bool operator==(const TeamPath&, const TeamPath&) = default;
};
struct TeamMemberPath {
    QString teamId;
    QString memberId;
    friend bool operator==(const TeamMemberPath&, const TeamMemberPath&) = default;
};

struct ListMembers {
    static constexpr api::OperationID id = api::OperationID::listMembers;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        using Path = TeamPath;
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<JsonStatus<200, Schemas::DataListTeamMember>, ProblemStatus<400>, ProblemStatus<401>,
                    ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<500>>;
};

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

struct UpdateMember {
    static constexpr api::OperationID id = api::OperationID::updateMember;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        using Path = TeamMemberPath;
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Schemas::UpdateMemberPayload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<JsonStatus<200, Schemas::DataTeamMember>, ProblemStatus<400>, ProblemStatus<401>,
                    ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>;
};

struct RemoveMember {
    static constexpr api::OperationID id = api::OperationID::removeMember;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        using Path = TeamMemberPath;
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>,
                               ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>;
};

struct ResendInvite {
    static constexpr api::OperationID id = api::OperationID::resendInvite;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        using Path = TeamMemberPath;
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>,
                    ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<429>, ProblemStatus<500>>;
};

} // namespace corvane::Operations

#define CORVANE_TEAM_MEMBER_OPERATIONS(X)                                                                    \
    X(listMembers, ListMembers)                                                                              \
    X(inviteMembers, InviteMembers)                                                                          \
    X(updateMember, UpdateMember)                                                                            \
    X(removeMember, RemoveMember)                                                                            \
    X(resendInvite, ResendInvite)
