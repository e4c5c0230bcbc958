#pragma once

#include "API/Runtime/OperationFrame.h"
#include "API/Schemas/Problem.h"

namespace corvane::Operations {

// A documented failure status, answered with a problem document.
template <int S>
using ProblemResponse = api::Status<S, api::ApplicationProblemJson<Components::Schemas::Problem>>;

} // namespace corvane::Operations
