#pragma once

#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/UserSchemas.h"
#include "Models/Notifications/InboxNotification.h"
#include "Models/Notifications/Push.h"

namespace corvane::convert {

// An unknown category is a service message; an empty or unparsable link is none.
InboxNotification toDomain(const Components::Schemas::InboxNotification& notification);
// A platform this app does not know ("web") counts as ios.
PushInstallation toDomain(const Components::Schemas::PushInstallation& installation);
// The four push flags of the user's notification settings.
PushPreferences pushPreferences(const Components::Schemas::NotificationPreferences& notifications);

} // namespace corvane::convert
