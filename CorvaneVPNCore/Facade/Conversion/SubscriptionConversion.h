#pragma once

#include "API/Schemas/SubscriptionSchemas.h"
#include "Models/Account/Subscription.h"

#include <optional>

namespace corvane::convert {

// Nothing for an add-on whose code this client does not know.
std::optional<SubscriptionAddon> toDomain(const Components::Schemas::SubscriptionAddon& addon);
// The billing half of a subscription record.
BillingDetails billingDetails(const Components::Schemas::Subscription& subscription);
Subscription toDomain(const Components::Schemas::Subscription& subscription);

} // namespace corvane::convert
