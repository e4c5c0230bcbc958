#pragma once

// The two kinds of documented response that nearly every operation lists: a JSON success body
// and a problem document.

#include "API/Runtime/OperationFrame.h"
#include "API/Schemas/Problem.h"

namespace corvane::api {

template <int S, typename Schema, typename Headers = NoHeaders>
using JsonStatus = Status<S, Json<Schema>, Headers>;

template <int S> using ProblemStatus = Status<S, ApplicationProblemJson<Components::Schemas::Problem>>;

} // namespace corvane::api
