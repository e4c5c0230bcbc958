#pragma once

// The names under which the application and the tunnel extension meet outside provider messages:
// app-group defaults keys, provider-configuration keys, start-option keys and the one Darwin
// notification. Both sides spell them from here.

#include "Coding/Json.h"

#include <QString>

namespace corvane::SharedNames {

// Darwin notification, posted by the extension after it stored the reason under needConfig. It
// carries nothing: the reason is read from the app-group suite, which only this user can write.
inline const QString needConfigNotification = QStringLiteral("com.hollin.corvanevpn.need-config");

// App-group defaults keys.
inline const QString needConfig = QStringLiteral("needConfig");
inline const QString startFailures = QStringLiteral("startFailures");
inline const QString freeStop = QStringLiteral("freeStop");
inline const QString protectionPausedUntil = QStringLiteral("protectionPausedUntil");
inline const QString signedOut = QStringLiteral("signedOut");
// Both an app-group defaults key and a provider-configuration key.
inline const QString showRecentBlocks = QStringLiteral("showRecentBlocks");

// Provider-configuration keys.
inline const QString lastConfig = QStringLiteral("lastConfig");
inline const QString locationCode = QStringLiteral("locationCode");
inline const QString dedicatedIPID = QStringLiteral("dedicatedIPID");

// Start-option key.
inline const QString secrets = QStringLiteral("secrets");

} // namespace corvane::SharedNames

namespace corvane {

// Why the extension asks the application for a fresh configuration; every reason is handled alike.
enum class NeedConfigReason { failoverExhausted, locationStarting, staleOnDemandStart };

template <>
inline constexpr auto enumCases<NeedConfigReason> = std::to_array<EnumCase<NeedConfigReason>>({
    {NeedConfigReason::failoverExhausted, "failover_exhausted"},
    {NeedConfigReason::locationStarting, "location_starting"},
    {NeedConfigReason::staleOnDemandStart, "stale_on_demand_start"},
});
template <> inline constexpr std::string_view enumName<NeedConfigReason> = "NeedConfigReason";

} // namespace corvane
