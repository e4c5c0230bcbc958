/*
 * Converts teams and their members into the app's models. Roles the app doesn't know become
 * member.
 */
#include "Facade/Conversion/TeamConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

Team toDomain(const Schemas::Team& team) {
    Team out;
    out.id = team.id;
    out.name = team.name;
    out.role = enumFromSchema(team.currentRole, Team::Role::member);
    out.memberCount = team.memberCount;
    out.planActive = team.planActive;
    // A team without a minimum enforces none, which is the level off.
    out.minPhishingProtection =
        team.minPhishingProtection ? protectionLevel(*team.minPhishingProtection) : PhishingProtection::off;
    // Pausing is allowed unless the service says otherwise.
    out.allowPhishingPause = team.allowPhishingPause.value_or(true);
    return out;
}

TeamMember toDomain(const Schemas::TeamMember& member) {
    TeamMember out;
    out.id = member.id;
    out.name = member.name;
    out.email = member.email;
    out.role = enumFromSchema(member.role, Team::Role::member);
    // Only the invited status gives true; the app's model doesn't keep the status itself.
    out.invited = member.status == Schemas::TeamMember::StatusPayload::invited;
    return out;
}

} // namespace corvane::convert
