#pragma once

// The signed-in user's own account under "/me": read, change, delete, and what the user may use.

#include "API/Operations/ResponseCases.h"
#include "API/Schemas/AccessSchemas.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Operations {

// GET "/me"
struct GetMe {
    static constexpr api::OperationID id = api::OperationID::getMe;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<200, Components::Schemas::DataUser>, api::ProblemStatus<401>,
                               api::ProblemStatus<500>>;
};

// PATCH "/me"; members left unset stay out of the body, so an empty payload is "{}".
struct UpdateMe {
    static constexpr api::OperationID id = api::OperationID::updateMe;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Components::Schemas::UpdateUserPayload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<200, Components::Schemas::DataUser>, api::ProblemStatus<400>,
                               api::ProblemStatus<401>, api::ProblemStatus<403>, api::ProblemStatus<409>,
                               api::ProblemStatus<500>>;
};

// DELETE "/me"; the 204 answer is taken without reading it.
struct DeleteMe {
    static constexpr api::OperationID id = api::OperationID::deleteMe;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::Status<204>, api::ProblemStatus<401>, api::ProblemStatus<403>,
                               api::ProblemStatus<409>, api::ProblemStatus<500>>;
};

// GET "/me/access"
struct GetAccess {
    static constexpr api::OperationID id = api::OperationID::getAccess;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<200, Components::Schemas::DataAccess>, api::ProblemStatus<401>,
                               api::ProblemStatus<500>>;
};

} // namespace corvane::Operations

#define CORVANE_PROFILE_OPERATIONS(X)                                                                        \
    X(getMe, GetMe) X(updateMe, UpdateMe) X(deleteMe, DeleteMe) X(getAccess, GetAccess)
