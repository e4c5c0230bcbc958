/*
 * Declares the conversion of one location record into a Location.
 */
#pragma once

#include "API/Schemas/LocationSchemas.h"
#include "Models/Location.h"

namespace corvane::convert {

Location toDomain(const Components::Schemas::Location& location);

} // namespace corvane::convert
