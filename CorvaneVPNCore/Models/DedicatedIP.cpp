/*
 * Derives what can be shown or decided about a dedicated address from its stored fields alone,
 * without changing any of them.
 */
#include "Models/DedicatedIP.h"

#include <algorithm>

namespace corvane {

double DedicatedIP::Usage::fraction() const {
    // Also keeps the division below from dividing by zero.
    if (capBytes <= 0)
        return 0;
    return std::min(double(usedBytes) / double(capBytes), 1.0);
}

bool DedicatedIP::Usage::isNearCap() const {
    return capBytes > 0 && fraction() >= 0.8;
}

bool DedicatedIP::needsAttention() const {
    const bool failingCheck = std::any_of(checks.begin(), checks.end(), [](const HealthCheck& c) {
        // A warn counts here as well as a fail.
        return c.result != HealthCheck::Result::pass;
    });
    return failingCheck || upstreamState == UpstreamState::down ||
           upstreamState == UpstreamState::quotaExceeded;
}

bool DedicatedIP::isConnectable() const {
    return status == Status::active && !address.isEmpty();
}

QString DedicatedIP::addressText() const {
    if (!address.isEmpty())
        return address;
    if (status == Status::failed)
        return QStringLiteral("Couldn't set up");
    return QStringLiteral("Setting up\u2026");
}

bool DedicatedIP::isTCPOnly() const {
    // An unset udp does not equal false, so a residential address with unknown UDP support is not
    // reported as TCP-only.
    return kind == Kind::residential && udp == false;
}

} // namespace corvane
