#pragma once

#include "Coding/RawValue.h"

#include <QString>

#include <optional>

namespace corvane {

struct APIProblem;

// Why a connection failed to come up or was dropped. The raw values are the wire codes that the
// tunnel extension writes too.
enum class FailureReason {
    planExpired,
    deviceLimit,
    dataAllowanceExhausted,
    locationNotIncluded,
    freePoolFull,
    phoneRequired,
    locationUnavailable,
    deviceRemoved,
    extensionNotApproved,
    vpnPermissionDenied,
    noNetwork,
    handshakeTimeout,
    configExpired,
    signedOut,
    serviceUnavailable,
    tunnelStartFailed,
};

template <>
inline constexpr auto enumCases<FailureReason> = std::to_array<EnumCase<FailureReason>>({
    {FailureReason::planExpired, "plan_expired"},
    {FailureReason::deviceLimit, "device_limit"},
    {FailureReason::dataAllowanceExhausted, "data_allowance_exhausted"},
    {FailureReason::locationNotIncluded, "location_not_included"},
    {FailureReason::freePoolFull, "free_pool_full"},
    {FailureReason::phoneRequired, "phone_unverified"},
    {FailureReason::locationUnavailable, "location_unavailable"},
    {FailureReason::deviceRemoved, "device_removed"},
    {FailureReason::extensionNotApproved, "extension_not_approved"},
    {FailureReason::vpnPermissionDenied, "vpn_permission_denied"},
    {FailureReason::noNetwork, "no_network"},
    {FailureReason::handshakeTimeout, "handshake_timeout"},
    {FailureReason::configExpired, "config_expired"},
    {FailureReason::signedOut, "signed_out"},
    {FailureReason::serviceUnavailable, "service_unavailable"},
    {FailureReason::tunnelStartFailed, "tunnel_start_failed"},
});
template <> inline constexpr std::string_view enumName<FailureReason> = "FailureReason";

// The user texts of a reason: a short title, a longer message and the label of its one action.
QString title(FailureReason reason);
QString message(FailureReason reason);
QString actionLabel(FailureReason reason);

// The reason a problem of the service stands for, by its type alone; none for most types.
std::optional<FailureReason> failureReasonFromProblem(const APIProblem& problem);
// The same for a problem that answered a request for a device configuration, where "not_found"
// with 404 means the service no longer knows this computer.
std::optional<FailureReason> failureReasonFromConfigProblem(const APIProblem& problem);

} // namespace corvane
