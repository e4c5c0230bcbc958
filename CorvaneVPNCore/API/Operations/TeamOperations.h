#pragma once

// The teams of the signed-in user under "/teams" and the seat billing of the team plan under
// "/teams/billing". One group, so that the list keeps the order of the API, where the billing
// paths stand between "/teams" and "/teams/{}".

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/TeamSchemas.h"

namespace corvane::Operations {

struct DeleteTeam {
    static constexpr api::OperationID id = api::OperationID::deleteTeam;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        struct Path {
            QString teamId;
            friend bool operator==(const Path&, const Path&) = default;
        };
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>,
                               ProblemStatus<404>, ProblemStatus<500>>;
};

struct LeaveTeam {
    static constexpr api::OperationID id = api::OperationID::leaveTeam;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        struct Path {
            QString teamId;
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

#define CORVANE_TEAM_OPERATIONS(X)                                                                           \
    X(deleteTeam, DeleteTeam)                                                                                \
    X(leaveTeam, LeaveTeam)
