/*
 * Holds the state of a tunnel that carries no traffic and reports on it as a real one would. apply
 * changes the fields a message names, while tunnelStatus works out a report from the fields and
 * the time it is given. It changes nothing, so equal fields and an equal time give an equal
 * report, which lets the caller reuse an encoded one.
 */
#include "PretendTunnel.h"

#include "Connection/TunnelDNS.h"
#include "Support/Overloaded.h"

namespace corvane::development {

TunnelStatus PretendTunnel::tunnelStatus(const QDateTime& now) const {
    TunnelStatus out;
    switch (status) {
    case platform::VPNStatus::connected:
        out.state = ConnectionState::Connected{connectedSince.value_or(now)};
        break;
    case platform::VPNStatus::connecting:
        out.state = ConnectionState::Connecting{};
        break;
    case platform::VPNStatus::reasserting:
        out.state = ConnectionState::Reconnecting{};
        break;
    // Disconnecting has no state of its own in the report and counts as disconnected.
    default:
        out.state = ConnectionState::Disconnected{};
        break;
    }
    if (config) {
        // The backup is used only when it was asked for and the configuration has one; otherwise
        // the primary peer stands.
        const auto peer = onBackup && config->backupPeer() ? config->backupPeer() : config->primaryPeer();
        if (peer) {
            out.nodeID = peer->nodeID;
            out.endpoint = peer->endpoint;
        }
        out.exitIP = config->exitIP;
        out.protection = config->protection;
        out.dns = TunnelDNS::servers(config->dns, config->pauseDNS, pausedUntil, now);
        out.canPause = config->pauseDNS.has_value();
    }
    if (connectedSince && status == platform::VPNStatus::connected) {
        // Whole seconds, as the status carries its times: the counters grow once a second.
        const quint64 elapsed = quint64(std::max<qint64>(0, connectedSince->secsTo(now)));
        // Ten seconds after connecting this gives 52,000,001 bytes received and 4,000,001 sent;
        // the extra 1 keeps both above zero from the start. The clamp matters when the clock was
        // set back: a negative span would wrap to a huge unsigned number.
        out.bytesReceived = elapsed * 5'200'000 + 1;
        out.bytesSent = elapsed * 400'000 + 1;
        out.lastHandshake = now;
    }
    out.onBackup = onBackup;
    // A pause that ends exactly now is already over. The field keeps the old time, and only the
    // report leaves it out.
    out.pausedUntil = pausedUntil && *pausedUntil > now ? pausedUntil : std::nullopt;
    return out;
}

// Status and CheckPlacement change nothing here. std::visit needs a lambda for each kind of
// message, so a new kind without one doesn't compile.
void PretendTunnel::apply(const ProviderMessage& message) {
    std::visit(Overloaded{
                   [](const ProviderMessage::Status&) {},
                   [this](const ProviderMessage::SetConfig& m) { config = m.config; },
                   [this](const ProviderMessage::SwitchToBackup&) { onBackup = true; },
                   [this](const ProviderMessage::SetSecrets& m) { secrets = m.secrets; },
                   [](const ProviderMessage::CheckPlacement&) {},
                   [this](const ProviderMessage::PauseProtection& m) { pausedUntil = m.until; },
                   [this](const ProviderMessage::ResumeProtection&) { pausedUntil.reset(); },
                   [this](const ProviderMessage::SetShowRecentBlocks& m) { showRecentBlocks = m.show; },
                   [this](const ProviderMessage::ForgetSecrets&) { secrets.reset(); },
               },
               message.value());
}

} // namespace corvane::development
