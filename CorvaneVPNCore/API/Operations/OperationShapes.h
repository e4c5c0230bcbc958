#pragma once

// The response cases that nearly every operation declares, named in the operations' own
// namespace so that a declaration reads as its table of statuses.

#include "API/Operations/PlainOperations.h"

namespace corvane::Operations {

namespace Schemas = Components::Schemas;

using api::JsonStatus;
using api::ProblemStatus;

} // namespace corvane::Operations
