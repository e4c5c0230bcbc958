#pragma once

#include "API/Schemas/AccessSchemas.h"
#include "API/Schemas/PhoneSchemas.h"
#include "API/Schemas/TwoFactorSchemas.h"
#include "API/Schemas/UserSchemas.h"
#include "Models/Account/Access.h"
#include "Models/Account/DataExport.h"
#include "Models/Account/User.h"
#include "Models/SignIn/SecondFactor.h"

namespace corvane::convert {

User toDomain(const Components::Schemas::User& user);
MfaOverview toDomain(const Components::Schemas::MfaOverview& overview);
DataExport toDomain(const Components::Schemas::DataExport& dataExport);
Access toDomain(const Components::Schemas::Access& access);

} // namespace corvane::convert
