#pragma once

#include "API/Schemas/PlanSchemas.h"
#include "Models/Plans/Plan.h"

#include <optional>

namespace corvane::convert {

// One row of the add-on catalogue; nothing for a code that is not an AddonCode.
std::optional<Addon> toDomain(const Components::Schemas::AddonPrice& price);
Plan toDomain(const Components::Schemas::Plan& plan);

} // namespace corvane::convert
