#pragma once

#include "Problems/APIProblem.h"

#include <exception>
#include <optional>

namespace corvane {

// The service's problem document when that is what the error is; none for any other failure.
std::optional<APIProblem> serviceProblem(const std::exception_ptr& error);

} // namespace corvane
