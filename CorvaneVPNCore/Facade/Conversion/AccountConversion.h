#pragma once

#include "API/Schemas/TwoFactorSchemas.h"
#include "API/Schemas/UserSchemas.h"
#include "Models/Account/User.h"
#include "Models/SignIn/SecondFactor.h"

namespace corvane::convert {

User toDomain(const Components::Schemas::User& user);
MfaOverview toDomain(const Components::Schemas::MfaOverview& overview);

} // namespace corvane::convert
