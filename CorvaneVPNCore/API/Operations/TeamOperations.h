/*
 * Describes each team call as a type that sendOperation can run: an identifier, an Input, the
 * acceptable content types and an Output naming the documented statuses with their body schemas.
 * Most are built from the shared shapes, while CancelTeamsPlan is spelled out. Every Output here
 * lists 401 and 500, and 409 appears for the billing changes and for leaving a team. Deleting and
 * leaving answer 204 without a body schema, so they pass ProblemOnlyContentTypes in place of the
 * JSON set. The macro at the end pairs each identifier with its type.
 */
#pragma once

// The teams of the signed-in user under "/teams" and the seat billing of the team plan under
// "/teams/billing". One group, so that the list keeps the order of the API, where the billing
// paths stand between "/teams" and "/teams/{}".

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/SubscriptionSchemas.h"
#include "API/Schemas/TeamBillingSchemas.h"
#include "API/Schemas/TeamSchemas.h"

namespace corvane::Operations {

using ListTeams =
    PlainOperation<api::OperationID::listTeams, api::Output<JsonStatus<200, Schemas::DataListTeam>,
                                                            ProblemStatus<401>, ProblemStatus<500>>>;

using CreateTeam = JsonBodyOperation<api::OperationID::createTeam, Schemas::CreateTeamPayload,
                                     api::Output<JsonStatus<201, Schemas::DataTeam>, ProblemStatus<400>,
                                                 ProblemStatus<401>, ProblemStatus<403>, ProblemStatus<500>>>;

using GetTeamsBilling =
    PlainOperation<api::OperationID::getTeamsBilling, api::Output<JsonStatus<200, Schemas::DataTeamsBilling>,
                                                                  ProblemStatus<401>, ProblemStatus<500>>>;

using UpdateTeamsBilling =
    JsonBodyOperation<api::OperationID::updateTeamsBilling, Schemas::UpdateTeamsBillingPayload,
                      api::Output<JsonStatus<200, Schemas::DataTeamsBilling>, ProblemStatus<400>,
                                  ProblemStatus<401>, ProblemStatus<409>, ProblemStatus<500>>>;

// Written out in full with an optional body: the call can be made with a cancellation payload or
// with none. The members are the ones the Operation concept asks for, so renaming id, Input,
// Output or AcceptableContentType stops the type from satisfying it.
struct CancelTeamsPlan {
    static constexpr api::OperationID id = api::OperationID::cancelTeamsPlan;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        // Defaults to each named JSON case at quality 1, which acceptHeaderValue writes as
        // "application/json, application/problem+json".
        api::AcceptHeaders<AcceptableContentType> headers;
        // An empty optional means no payload was given, and it does not compare equal to a payload
        // whose fields are all unset.
        std::optional<api::JsonRequestBody<Schemas::CancelSubscriptionPayload>> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<JsonStatus<200, Schemas::DataTeamsBilling>, ProblemStatus<400>,
                               ProblemStatus<401>, ProblemStatus<409>, ProblemStatus<500>>;
};

using ResumeTeamsPlan =
    PlainOperation<api::OperationID::resumeTeamsPlan,
                   api::Output<JsonStatus<200, Schemas::DataTeamsBilling>, ProblemStatus<401>,
                               ProblemStatus<409>, ProblemStatus<500>>>;

using GetTeam = PathOperation<api::OperationID::getTeam, TeamPath,
                              api::Output<JsonStatus<200, Schemas::DataTeam>, ProblemStatus<400>,
                                          ProblemStatus<401>, ProblemStatus<404>, ProblemStatus<500>>>;

using UpdateTeam = PathJsonBodyOperation<
    api::OperationID::updateTeam, TeamPath, Schemas::UpdateTeamPayload,
    api::Output<JsonStatus<200, Schemas::DataTeam>, ProblemStatus<400>, ProblemStatus<401>,
                ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<500>>>;

using DeleteTeam = PathOperation<api::OperationID::deleteTeam, TeamPath,
                                 api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>,
                                             ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<500>>,
                                 api::ProblemOnlyContentTypes>;

using LeaveTeam = PathOperation<api::OperationID::leaveTeam, TeamPath,
                                api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>,
                                            ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>,
                                api::ProblemOnlyContentTypes>;

} // namespace corvane::Operations

// Calls X once per operation with the OperationID enumerator and the type name, adding no
// separators, so X has to supply its own commas or semicolons. The type names are unqualified and
// need corvane::Operations in scope or prefixed by X. A new operation needs a row here as well as
// its declaration, placed where the API has it.
#define CORVANE_TEAM_OPERATIONS(X)                                                                           \
    X(listTeams, ListTeams)                                                                                  \
    X(createTeam, CreateTeam)                                                                                \
    X(getTeamsBilling, GetTeamsBilling)                                                                      \
    X(updateTeamsBilling, UpdateTeamsBilling)                                                                \
    X(cancelTeamsPlan, CancelTeamsPlan)                                                                      \
    X(resumeTeamsPlan, ResumeTeamsPlan)                                                                      \
    X(getTeam, GetTeam)                                                                                      \
    X(updateTeam, UpdateTeam)                                                                                \
    X(deleteTeam, DeleteTeam)                                                                                \
    X(leaveTeam, LeaveTeam)
