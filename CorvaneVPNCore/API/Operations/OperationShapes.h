#pragma once

// The response cases that nearly every operation declares, named once so that an operation's
// declaration reads as its table of statuses.

#include "API/Runtime/OperationFrame.h"
#include "API/Schemas/Problem.h"

namespace corvane::Operations {

namespace Schemas = Components::Schemas;

// A documented error status: a problem document as "application/problem+json".
template <int S> using ProblemStatus = api::Status<S, api::ApplicationProblemJson<Schemas::Problem>>;

// A documented success carrying the schema as "application/json".
template <int S, typename Schema> using JsonStatus = api::Status<S, api::Json<Schema>>;

} // namespace corvane::Operations
