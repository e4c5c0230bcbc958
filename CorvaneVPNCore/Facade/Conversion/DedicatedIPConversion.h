/*
 * Declares the conversion of a dedicated IP into its domain type.
 */
#pragma once

#include "API/Schemas/DedicatedIpSchemas.h"
#include "Models/DedicatedIP.h"

namespace corvane::convert {

DedicatedIP toDomain(const Components::Schemas::DedicatedIp& address);

} // namespace corvane::convert
