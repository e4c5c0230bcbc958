#pragma once

#include "Models/Protection.h"
#include "Support/ValueHash.h"

#include <QString>

namespace corvane {

// One of the signed-in user's teams. Identified by `id`.
struct Team {
    // The raw values are also the role names sent when inviting members or changing a role, and
    // words of the account overview's sentence ("You're the owner").
    enum class Role { owner, admin, member };

    QString id;
    QString name;
    Role role = Role::member; // the signed-in user's role in this team
    qint64 memberCount = 0;
    bool planActive = false;
    PhishingProtection minPhishingProtection = PhishingProtection::off; // the lowest level members may use
    bool allowPhishingPause = true;

    bool operator==(const Team&) const = default;
};

// One member of a team. Identified by `id`.
struct TeamMember {
    QString id; // of the membership
    QString name;
    QString email;
    Team::Role role = Team::Role::member;
    bool invited = false; // invited and not joined yet

    bool operator==(const TeamMember&) const = default;
};

template <>
inline constexpr auto enumCases<Team::Role> = std::to_array<EnumCase<Team::Role>>({
    {Team::Role::owner, "owner"},
    {Team::Role::admin, "admin"},
    {Team::Role::member, "member"},
});
template <> inline constexpr std::string_view enumName<Team::Role> = "Team.Role";

inline size_t qHash(const Team& t, size_t seed = 0) {
    return hashFields(seed, t.id, t.name, t.role, t.memberCount, t.planActive, t.minPhishingProtection,
                      t.allowPhishingPause);
}
inline size_t qHash(const TeamMember& m, size_t seed = 0) {
    return hashFields(seed, m.id, m.name, m.email, m.role, m.invited);
}

} // namespace corvane
