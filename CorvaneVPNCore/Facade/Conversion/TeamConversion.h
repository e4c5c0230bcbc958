/*
 * Declares the conversions of a team record and of a member record.
 */
#pragma once

#include "API/Schemas/TeamSchemas.h"
#include "Models/Teams/Team.h"

namespace corvane::convert {

Team toDomain(const Components::Schemas::Team& team);
TeamMember toDomain(const Components::Schemas::TeamMember& member);

} // namespace corvane::convert
