/*
 * Turns the service's record of a dedicated IP, with its health checks, owner, members and usage,
 * into the domain type. Texts and enumerations that the domain does not know get a fallback
 * instead of failing the conversion. Optional parts are filled in when the record has them and
 * otherwise keep the domain type's initial values.
 */
#include "Facade/Conversion/DedicatedIPConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

DedicatedIP toDomain(const Schemas::DedicatedIp& address) {
    DedicatedIP out;
    out.id = address.id;
    out.address = address.address;
    out.locationCode = address.locationCode;
    // The status arrives as plain text, so it is matched directly, while the checks below carry
    // schema enumerations and go through enumFromSchema().
    out.status = enumFromText(address.status, DedicatedIP::Status::unknown);
    out.healthScore = address.healthScore;
    out.lastCheckedAt = address.lastCheckedAt;
    // A check whose kind or result is unknown stays in the list, as geolocation or warn.
    for (const Schemas::IpHealthCheck& check : address.checks)
        out.checks.append(HealthCheck{
            check.id, check.target, enumFromSchema(check.kind, HealthCheck::Kind::geolocation),
            enumFromSchema(check.result, HealthCheck::Result::warn), check.detail, check.checkedAt});
    // Any owner kind other than team is taken as a user, with the same id and name.
    out.owner = address.owner.kind == Schemas::DedicatedIpOwner::KindPayload::team
                    ? DedicatedIP::Owner::team(address.owner.id, address.owner.name)
                    : DedicatedIP::Owner::user(address.owner.id, address.owner.name);
    out.canManage = address.canManage;
    for (const Schemas::DedicatedIpMember& member : address.members)
        out.members.append(DedicatedIP::Member{member.id, member.name, member.email});
    // Matches the text exactly: "Residential" with a capital would give datacenter.
    out.kind = address.kind == QLatin1String("residential") ? DedicatedIP::Kind::residential
                                                            : DedicatedIP::Kind::datacenter;
    out.isp = address.isp;
    out.udp = address.udp;
    if (const auto& usage = address.usage)
        out.usage =
            DedicatedIP::Usage{usage->usedBytes, usage->capBytes, usage->resetsAt, usage->topUpAvailable};
    // Absent and unknown differ: an absent state leaves the member untouched, an unrecognised text
    // sets it to up.
    if (address.upstreamState)
        out.upstreamState = enumFromText(*address.upstreamState, DedicatedIP::UpstreamState::up);
    out.problem = address.problem;
    out.storeBilled = address.storeBilled.value_or(false);
    return out;
}

} // namespace corvane::convert
