#pragma once

// The signed-in user's own account under "/me": read, change, delete, and what the user may use.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/AccessSchemas.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Operations {

// GET "/me"
using GetMe =
    PlainOperation<api::OperationID::getMe, api::Output<api::JsonStatus<200, Components::Schemas::DataUser>,
                                                        api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// PATCH "/me"; members left unset stay out of the body, so an empty payload is "{}".
using UpdateMe =
    JsonBodyOperation<api::OperationID::updateMe, Components::Schemas::UpdateUserPayload,
                      api::Output<api::JsonStatus<200, Components::Schemas::DataUser>,
                                  api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<403>,
                                  api::ProblemStatus<409>, api::ProblemStatus<500>>>;

// DELETE "/me"; the 204 answer is taken without reading it.
using DeleteMe =
    PlainOperation<api::OperationID::deleteMe,
                   api::Output<api::Status<204>, api::ProblemStatus<401>, api::ProblemStatus<403>,
                               api::ProblemStatus<409>, api::ProblemStatus<500>>,
                   api::ProblemOnlyContentTypes>;

// GET "/me/access"
using GetAccess = PlainOperation<api::OperationID::getAccess,
                                 api::Output<api::JsonStatus<200, Components::Schemas::DataAccess>,
                                             api::ProblemStatus<401>, api::ProblemStatus<500>>>;

} // namespace corvane::Operations

#define CORVANE_PROFILE_OPERATIONS(X)                                                                        \
    X(getMe, GetMe) X(updateMe, UpdateMe) X(deleteMe, DeleteMe) X(getAccess, GetAccess)
