#pragma once

// The operations under /auth.

#include "API/Operations/ProblemResponse.h"
#include "API/Schemas/SessionSchemas.h"

namespace corvane::Operations {

// POST /auth/refresh: a new access token for a refresh token.
struct RefreshSession {
    static constexpr api::OperationID id = api::OperationID::refreshSession;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Components::Schemas::RefreshSessionPayload> body;
        bool operator==(const Input&) const = default;
    };
    using Output = api::Output<api::Status<200, api::Json<Components::Schemas::DataSession>>,
                               ProblemResponse<400>, ProblemResponse<401>, ProblemResponse<500>>;
};

} // namespace corvane::Operations
