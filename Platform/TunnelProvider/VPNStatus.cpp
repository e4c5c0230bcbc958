/*
 * Converts a tunnel status to its text and back, both directions searching one table so that they
 * can't disagree.
 */
#include "TunnelProvider/VPNStatus.h"

#include <array>
#include <utility>

namespace corvane::platform {

namespace {

// A new status needs its own row and a larger count here; without a row its text is empty.
constexpr std::array<std::pair<VPNStatus, const char*>, 6> kTexts = {{
    {VPNStatus::invalid, "invalid"},
    {VPNStatus::disconnected, "disconnected"},
    {VPNStatus::connecting, "connecting"},
    {VPNStatus::connected, "connected"},
    {VPNStatus::reasserting, "reasserting"},
    {VPNStatus::disconnecting, "disconnecting"},
}};

} // namespace

QString vpnStatusText(VPNStatus status) {
    for (const auto& [value, text] : kTexts)
        if (value == status)
            return QString::fromLatin1(text);
    return {};
}

// The match is exact and case-sensitive; for "Connected" the result is absent, and
// VPNConnection::onEvent then keeps its status.
std::optional<VPNStatus> vpnStatusFromText(const QString& text) {
    for (const auto& [value, name] : kTexts)
        if (text == QLatin1String(name))
            return value;
    return std::nullopt;
}

} // namespace corvane::platform
