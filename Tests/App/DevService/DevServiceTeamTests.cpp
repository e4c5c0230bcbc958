// The development service's teams: the Teams plan's seats, changes to a team and to its members,
// through the real facade. The seeded team is the person's own, five seats paid, four taken.

#include "DevServiceFixture.h"

#include "Problems/APIProblem.h"

#include <algorithm>
#include <functional>

namespace corvane {
namespace {

using test::DevService;

// Each test starts signed in, with the ids it needs looked up from the service, so no id of the
// seed is written into a test.
class DevServiceTeam : public DevService {
protected:
    void SetUp() override {
        signIn();
        teamID = test::await(api->listTeams()).first().id;
        // The conditional yields the string itself, not a copy, so the assignment lands in ownerID
        // or memberID.
        for (const TeamMemberDetails& details : test::await(api->listMemberDetails(teamID)))
            (details.member.role == Team::Role::owner ? ownerID : memberID) = details.member.id;
    }

    QString teamID;
    QString ownerID;
    QString memberID; // the last that isn't the owner
};

TEST_F(DevServiceTeam, SeatsAtRenewalNeverFallBelowTheSeatsInUse) {
    TeamsBilling billing = test::await(api->getTeamsBilling());
    ASSERT_TRUE(billing.subscription.has_value());
    EXPECT_EQ(billing.subscription->planCode, QStringLiteral("teams"));
    EXPECT_EQ(billing.teamCount, 1);
    EXPECT_EQ(billing.seatsUsed, 4);

    // With four seats in use, three is refused with 400, while 8 is taken as the number for the
    // renewal.
    EXPECT_EQ(test::errorOf<APIProblem>(api->updateTeamsBilling(billing.seatsUsed - 1)).status, 400);
    EXPECT_EQ(test::await(api->updateTeamsBilling(8)).seatsAtRenewal, 8);

    // The order matters: there is something to resume only after cancelling, which marks the plan
    // as ending with the period and keeps the subscription, so that resuming can clear the mark.
    EXPECT_EQ(test::errorOf<APIProblem>(api->resumeTeamsPlan()).status, 409) << "it isn't ending";
    EXPECT_TRUE(test::await(api->cancelTeamsPlan()).subscription.value().endsAtPeriodEnd);
    EXPECT_FALSE(test::await(api->resumeTeamsPlan()).subscription.value().endsAtPeriodEnd);
}

TEST_F(DevServiceTeam, ChangesToTheTeamAndItsMembersStick) {
    // The spaces around the name are cut off and those inside it stay. Reading the team again
    // below shows that the name was stored and that setting the device limit left it alone.
    EXPECT_EQ(test::await(api->renameTeam(teamID, QStringLiteral("  Obi & Co  "))).team.name,
              QStringLiteral("Obi & Co"));
    EXPECT_EQ(test::await(api->setTeamDeviceLimit(teamID, 4)).defaultDeviceLimit, 4);
    EXPECT_EQ(test::await(api->getTeam(teamID)).team.name, QStringLiteral("Obi & Co"));

    // An invitation takes a seat before the person has joined: 4 + 1 = 5, which fills the plan.
    const QList<TeamMemberDetails> invited =
        test::await(api->inviteMembers(teamID, {QStringLiteral("new@example.com")}, Team::Role::member, 2));
    ASSERT_EQ(invited.size(), 1);
    EXPECT_TRUE(invited.first().member.invited);
    EXPECT_EQ(test::await(api->getTeam(teamID)).seatsUsed, 5);

    const TeamMemberDetails promoted = test::await(api->updateMember(teamID, memberID, Team::Role::admin, 5));
    EXPECT_EQ(promoted.member.role, Team::Role::admin);
    EXPECT_EQ(promoted.deviceLimit, 5);

    // Removing frees the seat at once: 5 - 1 = 4, with the open invitation still counted among the
    // four.
    test::await(api->removeMember(teamID, memberID));
    const QList<TeamMemberDetails> members = test::await(api->listMemberDetails(teamID));
    EXPECT_TRUE(std::none_of(members.cbegin(), members.cend(),
                             [&](const TeamMemberDetails& d) { return d.member.id == memberID; }));
    EXPECT_EQ(test::await(api->getTeam(teamID)).seatsUsed, 4);
}

TEST_F(DevServiceTeam, RefusesWhatTheTeamCantTake) {
    struct Case {
        const char* what;
        // A function rather than a task, so that a row's request is made when the loop reaches it
        // and not while the table is built.
        std::function<QCoro::Task<>()> attempt;
        int status;
    };
    // Awaits a task and drops its result, so calls that return different types fit the one type of
    // attempt. The task is taken by value and so lives in the coroutine until it ends; a failure
    // passes through co_await to errorOf.
    const auto done = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    const Case refused[] = {
        {"an empty name", [&] { return done(api->renameTeam(teamID, QStringLiteral(" "))); }, 400},
        {"a device limit of none", [&] { return done(api->setTeamDeviceLimit(teamID, 0)); }, 400},
        {"changing the owner's role",
         [&] { return done(api->updateMember(teamID, ownerID, Team::Role::member, {})); }, 403},
        {"making another owner",
         [&] { return done(api->updateMember(teamID, memberID, Team::Role::owner, {})); }, 403},
        {"removing the owner", [&] { return api->removeMember(teamID, ownerID); }, 403},
        {"an unknown member", [&] { return api->removeMember(teamID, QStringLiteral("mem_0")); }, 404},
        {"inviting someone already in",
         [&] {
             // Written in capitals, the address must still count as that of someone in the team.
             return done(
                 api->inviteMembers(teamID, {QStringLiteral("MIRA@example.com")}, Team::Role::member, 2));
         },
         409},
        {"more people than seats",
         [&] {
             // Four of five seats are taken, so two more people would need six. The invitation is
             // refused as a whole: had the first address been let in, the count after the loop
             // would be 5.
             return done(api->inviteMembers(
                 teamID, {QStringLiteral("a@example.com"), QStringLiteral("b@example.com")},
                 Team::Role::member, 2));
         },
         402},
        {"reinviting someone who joined", [&] { return api->resendInvite(teamID, ownerID); }, 409},
        {"the owner leaving", [&] { return api->leaveTeam(teamID); }, 409},
    };
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(c.attempt()).status, c.status) << c.what;
    EXPECT_EQ(test::await(api->getTeam(teamID)).seatsUsed, 4) << "nothing of it changed the team";
}

} // namespace
} // namespace corvane
