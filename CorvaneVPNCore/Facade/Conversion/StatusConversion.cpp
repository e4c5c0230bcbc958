/*
 * Converts the service status, with its components and incidents, and the user's referral record
 * into the app's models. Both are single passes over one record that keep the service's order in
 * their lists and share nothing with each other.
 */
#include "Facade/Conversion/StatusConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

ServiceStatus toDomain(const Schemas::ServiceStatus& status) {
    using Level = ServiceStatus::Level;
    ServiceStatus out;
    // The overall level comes from its own field and isn't worked out from the components, so the
    // two may differ.
    out.overall = enumFromSchema(status.overall, Level::operational);
    for (const Schemas::StatusComponent& component : status.components)
        out.components.append({component.id, component.name, rawValue(component.group),
                               enumFromSchema(component.status, Level::operational)});
    for (const Schemas::StatusIncident& incident : status.incidents)
        out.incidents.append({incident.id, incident.title, incident.update,
                              enumFromSchema(incident.impact, Level::degraded), incident.startedAt,
                              incident.resolvedAt});
    out.updatedAt = status.updatedAt;
    return out;
}

Referral toDomain(const Schemas::Referral& referral, const QUrl& fallbackLink) {
    Referral out;
    out.enabled = referral.enabled;
    out.code = referral.code;
    // The caller's link takes the place of one that can't be opened, so the result holds a link in
    // either case.
    out.link = openableLink(referral.link).value_or(fallbackLink);
    // Amounts and flags are taken as the service states them. The balance isn't computed from the
    // earned bytes, nor is capped derived from cap.
    out.rewardBytes = referral.rewardBytes;
    out.invited = referral.invited;
    out.pending = referral.pending;
    out.earnedBytes = referral.earnedBytes;
    out.balanceBytes = referral.balanceBytes;
    out.cap = referral.cap;
    out.capped = referral.capped;
    out.canClaim = referral.canClaim;
    for (const Schemas::ReferralInvite& invite : referral.invites)
        out.invites.append({invite.id, invite.firstName,
                            enumFromText(invite.status, ReferralInvite::Status::pending), invite.bytes,
                            invite.joinedAt});
    return out;
}

} // namespace corvane::convert
