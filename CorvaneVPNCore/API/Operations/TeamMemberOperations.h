#pragma once

// The people of one team under "/teams/{}/members".

#include "API/Operations/OperationShapes.h"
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
    X(removeMember, RemoveMember)                                                                            \
    X(resendInvite, ResendInvite)
