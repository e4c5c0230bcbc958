/*
 * Checks that team roles convert to and from their exact raw texts, and that equality and hashing
 * of teams and members notice a changed field.
 */
#include "Models/Teams/Team.h"

#include <gtest/gtest.h>

using namespace corvane;
using Role = Team::Role;

TEST(Team, RoleRawValues) {
    EXPECT_EQ(allCases<Role>(), (QList{Role::owner, Role::admin, Role::member}));
    // Going out and back must return the same role, which fails if two roles ever share a raw
    // text.
    for (const Role role : allCases<Role>())
        EXPECT_EQ(fromRawValue<Role>(rawValue(role)), role);
    for (const char16_t* text : {u"Owner", u"ADMIN", u"member ", u"viewer", u""})
        EXPECT_EQ(fromRawValue<Role>(text), std::nullopt) << QString::fromUtf16(text).toStdString();
}

TEST(Team, EqualityOverEveryField) {
    const Team team{
        QStringLiteral("t_1"), QStringLiteral("Ops"), Role::admin, 4, true, PhishingProtection::off, true};
    Team strict = team;
    // The minimum level moves from off to strict and the rest stays equal, so this one field has
    // to reach both the comparison and the hash.
    strict.minPhishingProtection = PhishingProtection::strict;
    EXPECT_NE(team, strict);
    EXPECT_NE(qHash(team), qHash(strict));

    const TeamMember invited{QStringLiteral("m_1"), QStringLiteral("Bo"), QStringLiteral("bo@example.com"),
                             Role::member, true};
    TeamMember joined = invited;
    // An invited member and a joined one are different values even with the same id and role.
    joined.invited = false;
    EXPECT_NE(invited, joined);
    EXPECT_NE(qHash(invited), qHash(joined));
    EXPECT_EQ(qHash(invited), qHash(TeamMember(invited)));
}
