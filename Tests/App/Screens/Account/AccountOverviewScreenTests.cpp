// What the account page's header and overview show, and their work, without widgets.

#include "AccountScreenFixture.h"

#include "Screens/Account/AccountOverviewScreen.h"

#include <QPointer>

#include <memory>

namespace corvane::test {
namespace {

namespace A = AccountOverviewDecisions;

// Fills the model before a test builds its screen, so the screen has devices, access, one team and
// two-factor data to show from the start. The device list holds 2 in use out of a limit of 5,
// which the tests read back as "2 of 5 in use".
class AccountOverviewScreenTest : public AccountScreenTest {
protected:
    AccountOverviewScreenTest() {
        model->setDevices(DeviceList{{}, 2, 5});
        model->setAccess(paidAccess());
        model->setTeams({PreviewData::team()});
        model->setMfa(MfaOverview{true, {}, 10});
    }
    // first() needs a non-empty list, which holds here because the constructor sets exactly one
    // team.
    static TeamShown team(const AccountOverviewScreen& screen) { return screen.teams().first(); }
};

TEST_F(AccountOverviewScreenTest, ShowsTheAccountAndAnnouncesOnlyWhatChanged) {
    AccountOverviewScreen screen(*model);
    const User user = PreviewData::user();
    EXPECT_EQ(screen.header(), (AccountHeaderShown{user.initials(), user.name, A::headerLine(user)}));
    EXPECT_EQ(screen.access().devices, "2 of 5 in use");
    EXPECT_EQ(screen.access().twoFactorButton, A::TwoFactorButton::manage);
    EXPECT_EQ(screen.signOutDetail(), A::signOutDetail(5));
    ASSERT_EQ(screen.teams().size(), 1);
    EXPECT_EQ(team(screen).summary, A::teamSummary(PreviewData::team()));
    EXPECT_FALSE(team(screen).members.has_value()) << "no list asked for yet";

    // The spies are attached after the first reads, so they count later changes and not the
    // initial filling.
    QSignalSpy header(&screen, &AccountOverviewScreen::headerChanged);
    QSignalSpy plan(&screen, &AccountOverviewScreen::planChanged);
    QSignalSpy access(&screen, &AccountOverviewScreen::accessChanged);
    QSignalSpy teams(&screen, &AccountOverviewScreen::teamsChanged);
    QSignalSpy signOut(&screen, &AccountOverviewScreen::signOutDetailChanged);
    // Just the number in use moves, from 2 to 3. The sign-out detail is built from the limit of 5,
    // so its signal must stay quiet.
    model->setDevices(DeviceList{{}, 3, 5});
    model->clearMfa();
    // The screen gathers changes and announces them later, so the counts mean nothing until the
    // event loop has run.
    settle();
    EXPECT_EQ(screen.access().devices, "3 of 5 in use");
    EXPECT_EQ(screen.access().twoFactorButton, A::TwoFactorButton::setUp);
    EXPECT_EQ(access.count(), 1) << "two changes in one turn announce once";
    EXPECT_EQ(header.count() + plan.count() + teams.count() + signOut.count(), 0);

    // A member list that arrives for the team fills its card, and only the teams say so.
    model->setTeamMembers({{PreviewData::team().id, PreviewData::teamMembers()}});
    settle();
    ASSERT_TRUE(team(screen).members.has_value());
    EXPECT_EQ(team(screen).members->size(), PreviewData::teamMembers().size());
    EXPECT_EQ(team(screen).members->first().key, A::memberKey(PreviewData::teamMembers().first()));
    EXPECT_FALSE(team(screen).failure.has_value());
    EXPECT_EQ(teams.count(), 1);
    EXPECT_EQ(access.count(), 1);
}

// The owner's list fails: the card says so and offers a retry, which asks again; a load already
// under way is never asked for twice.
TEST_F(AccountOverviewScreenTest, AFailedMemberListSaysSoAndIsAskedForOnceAtATime) {
    const Team owned = PreviewData::team();
    const QString path = QStringLiteral("/v1/teams/%1/members").arg(owned.id);
    server.on("GET", path, ScriptedResponse::problem(500, "internal"));
    // Holding the answer keeps the first load running while the second loadMembers call comes in.
    // Without it the first might be over, and a second request would then be correct.
    server.hold("GET", path);
    AccountOverviewScreen screen(*model);
    screen.loadMembers(owned.id);
    screen.loadMembers(owned.id);
    ASSERT_TRUE(eventually([&] { return server.requests("GET", path).size() == 1; }));
    EXPECT_TRUE(screen.isLoadingMembers(owned.id));
    server.release("GET", path);
    ASSERT_TRUE(eventually([&] { return !screen.isLoadingMembers(owned.id); }));
    settle();
    ASSERT_TRUE(team(screen).members.has_value());
    // An empty list together with a failure means asked and failed, while no list at all means not
    // asked yet. The card has to tell these apart.
    EXPECT_TRUE(team(screen).members->isEmpty());
    EXPECT_EQ(team(screen).failure, A::membersFailure(owned.role));
    EXPECT_EQ(team(screen).offersRetry, A::offersMembersRetry(owned.role));
    EXPECT_EQ(server.requests("GET", path).size(), 1);

    // Once the failed load has ended, the same call is a retry and sends a second request. It
    // completes without another release, so the hold no longer applies.
    screen.loadMembers(owned.id);
    ASSERT_TRUE(eventually([&] { return server.requests("GET", path).size() == 2; }));
    ASSERT_TRUE(eventually([&] { return !screen.isLoadingMembers(owned.id); }));
    // The request log is checked by its last path: had the unknown id been asked for, that path
    // would contain no-such-team.
    screen.loadMembers(QStringLiteral("no-such-team"));
    settle();
    EXPECT_EQ(server.requests().last().path, path) << "a team the account lacks is never asked for";
}

// Signing out replaces the page and its screen; the sign-out still ends, past a device removal
// that the service refused.
TEST_F(AccountOverviewScreenTest, SigningOutEndsWithoutTheScreenAndPastARefusedDeviceRemoval) {
    model->setDeviceID(registered);
    server.on("DELETE", QStringLiteral("/v1/devices/d-new"), ScriptedResponse::problem(500, "internal"));
    // Owned through a pointer so that the test can destroy the screen while its sign-out is still
    // running.
    auto screen = std::make_unique<AccountOverviewScreen>(*model);
    screen->signOut();
    // From here on the sign-out has no screen to return to. Its remaining steps must depend on the
    // model alone, or they would touch a destroyed object.
    screen.reset();
    ASSERT_TRUE(eventually([&] { return model->phase() == AppModel::Phase::signedOut; }));
    // The removal is tried once and refused with a 500, and the logout request still follows. A
    // sign-out that stopped at the first error would leave the user in place.
    EXPECT_EQ(count("DELETE", "/v1/devices/d-new"), 1);
    EXPECT_EQ(count("POST", "/v1/auth/logout"), 1);
    EXPECT_FALSE(model->user().has_value());
    settleTunnelCommands();
}

} // namespace
} // namespace corvane::test
