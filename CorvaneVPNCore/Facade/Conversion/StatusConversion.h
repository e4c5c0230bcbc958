#pragma once

#include "API/Schemas/ReferralSchemas.h"
#include "API/Schemas/StatusSchemas.h"
#include "Billing/ServiceStatus.h"
#include "Models/Account/Referral.h"

#include <QUrl>

namespace corvane::convert {

// Unknown levels are operational, but an incident of unknown impact is degraded.
ServiceStatus toDomain(const Components::Schemas::ServiceStatus& status);
// A link that does not parse gives `fallbackLink`; an unknown invite status is pending.
Referral toDomain(const Components::Schemas::Referral& referral, const QUrl& fallbackLink);

} // namespace corvane::convert
