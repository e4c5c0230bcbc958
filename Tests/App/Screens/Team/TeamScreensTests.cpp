/*
 * Drives the team screen, the dedicated address access screen and the invitations screen against a
 * scripted HTTP server, and checks what they show, send and announce. The fixture signs in first
 * and then builds the billing model on that session. Each test scripts the server's answers before
 * it creates its screen and starts a load or a change. Changes are asynchronous: a screen stays
 * busy until its answer is handled, so tests wait for a signal or for busy() to end before they
 * read results. The requests the server recorded prove what was sent, and also what was held back.
 */
#include "../../../Views/Team/TeamMemberJson.h"
#include "../../Model/AccountService.h"

#include "Screens/Team/IPAccessScreen.h"
#include "Screens/Team/InvitationsScreen.h"
#include "Screens/Team/TeamScreen.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"
#include "Teams/TeamModel.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace corvane::test {
namespace {

// An upper limit and not a delay: the waits return as soon as their condition holds.
constexpr int kTimeoutMs = 10000;

// The team as the service reports it. The role here can differ from the one in the Team given to a
// screen, which lets a test see when loaded data takes over.
QJsonObject teamJson(const char* role, bool billedToYou, int paid, int used) {
    return {{"allowPhishingPause", true},
            {"billedToYou", billedToYou},
            {"billingOwnerName", "Ada"},
            {"createdAt", "2026-01-02T00:00:00Z"},
            {"currentRole", role},
            {"defaultDeviceLimit", 3},
            {"id", "t1"},
            {"memberCount", 3},
            {"minPhishingProtection", "standard"},
            {"name", "Ops"},
            {"paidSeats", paid},
            {"planActive", true},
            {"seatsUsed", used}};
}

// Tests refer to these by position as well as by id: the owner, an active member and an invited
// person without a name, in that order.
QJsonArray membersJson() {
    return {memberJson("m1", "Ada Obi", "ada@x.org", "owner", "active"),
            memberJson("m2", "Grace", "grace@x.org", "member", "active"),
            memberJson("m3", "", "new@x.org", "member", "invited")};
}

// What a screen knows before its first load. The id matches the one in teamJson(), so the screen's
// requests reach the scripted paths.
Team ops(Team::Role role) {
    Team team;
    team.id = QStringLiteral("t1");
    team.name = QStringLiteral("Ops");
    team.role = role;
    return team;
}

// The signed-in account with the team Ops on the service: Ada owns it, Grace is a member and an
// invitation waits.
class TeamScreensTest : public AccountTest {
protected:
    // The session must be complete before the billing model is built from the account model's
    // host.
    TeamScreensTest() {
        await(model->startSession());
        billing = std::make_unique<BillingModel>(model->billingHost());
    }
    // The billing model uses a host from the account model, so it is released before the base
    // fixture takes that one down.
    ~TeamScreensTest() override { billing.reset(); }

    // A load reads the team and its members separately, so both are answered. The defaults leave
    // one of five seats free. These answers stay in place for later reloads.
    void answerTeam(const char* role = "owner", bool billedToYou = true, int paid = 5, int used = 4) {
        server.on("GET", QStringLiteral("/v1/teams/t1"), data(200, teamJson(role, billedToYou, paid, used)));
        server.on("GET", QStringLiteral("/v1/teams/t1/members"),
                  ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", membersJson()}})));
    }
    // The event loop runs between checks, which is what lets the answers arrive. It returns false
    // when the time runs out, so the result has to be asserted.
    static bool until(const std::function<bool()>& done) { return QTest::qWaitFor(done, kTimeoutMs); }
    static QStringList ids(const QList<MemberShown>& members) {
        QStringList listed;
        for (const MemberShown& member : members)
            listed.append(member.details.member.id);
        return listed;
    }

    std::unique_ptr<BillingModel> billing;
};

TEST_F(TeamScreensTest, TheTeamLoadsIntoItsMembersAndAReloadOfTheSameAnnouncesNothing) {
    // The service's answer says the team is billed to someone else, so the subtitle changes from
    // the bare role to the payer and seats once it is loaded.
    answerTeam("admin", false);
    TeamScreen screen(*model, *billing, ops(Team::Role::admin));
    EXPECT_EQ(screen.title(), QStringLiteral("Ops"));
    EXPECT_EQ(screen.subtitle(), QStringLiteral("Admin"));
    EXPECT_EQ(screen.placeholder(), QStringLiteral("Loading…"));
    EXPECT_TRUE(screen.members().isEmpty());

    QSignalSpy members(&screen, &TeamScreen::membersChanged);
    screen.load();
    ASSERT_TRUE(members.wait(kTimeoutMs));
    EXPECT_EQ(screen.subtitle(), QStringLiteral("Billed to Ada · 4 of 5 seats used"));
    EXPECT_EQ(ids(screen.members()), (QStringList{"m1", "m2", "m3"}));
    // The viewer may manage the team, yet the owner's row stays closed to changes while the
    // member's row below is open.
    EXPECT_FALSE(screen.members().at(0).manageable) << "nobody manages the owner";
    EXPECT_TRUE(screen.members().at(1).manageable);
    EXPECT_EQ(screen.members().at(2).pill, QStringLiteral("Invited"));
    EXPECT_EQ(screen.members().at(2).detail, QStringLiteral("Invited · new@x.org"));
    EXPECT_TRUE(screen.placeholder().isEmpty());
    EXPECT_EQ(screen.savedName(), QStringLiteral("Ops"));
    EXPECT_TRUE(screen.canManage());
    EXPECT_TRUE(screen.canRename(QStringLiteral(" Ops Two ")));
    EXPECT_FALSE(screen.canRename(QStringLiteral(" Ops ")));
    EXPECT_FALSE(screen.canInvite(QStringLiteral("nobody")));

    QSignalSpy subtitle(&screen, &TeamScreen::subtitleChanged);
    // Forgets the announcements of the first load, so that the sum below counts the reload alone.
    members.clear();
    await(screen.teamModel().load());
    // Lets announcements that are still queued come through, as counting at once could miss them.
    QCoreApplication::processEvents();
    EXPECT_EQ(members.count() + subtitle.count(), 0);
    // Two requests show that the reload did reach the service and was silent because its data was
    // the same.
    EXPECT_EQ(count("GET", "/v1/teams/t1/members"), 2);
}

// The subtitle still comes from the team handed in and the placeholder stays, so the screen isn't
// mistaken for a team without members.
TEST_F(TeamScreensTest, AFailedLoadShowsItsSentenceAndKeepsWhatWasThere) {
    server.on("GET", QStringLiteral("/v1/teams/t1"), ScriptedResponse::problem(500, "server"));
    TeamScreen screen(*model, *billing, ops(Team::Role::owner));
    QSignalSpy message(&screen, &TeamScreen::messageChanged);
    screen.load();
    ASSERT_TRUE(message.wait(kTimeoutMs));
    EXPECT_EQ(screen.message(), TeamModel::loadFailedText);
    EXPECT_EQ(screen.placeholder(), QStringLiteral("Loading…"));
    EXPECT_EQ(screen.subtitle(), QStringLiteral("Owner"));
}

TEST_F(TeamScreensTest, InvitationsWaitForSeatsThenGoOutAndEmptyTheirField) {
    answerTeam("owner", true, 5, 4);
    // The first attempt is refused for want of seats and the second goes through, so one test
    // covers both outcomes of the same text.
    server.sequence("POST", QStringLiteral("/v1/teams/t1/members"),
                    {ScriptedResponse::problem(402, "seats_needed", QStringLiteral("Add seats")),
                     ScriptedResponse::json(201, QJsonDocument(QJsonObject{{"data", QJsonArray()}}))});
    TeamScreen screen(*model, *billing, ops(Team::Role::owner));
    screen.load();
    // The free seats are worked out from the details, so they must be there before inviting.
    ASSERT_TRUE(until([&] { return screen.details().has_value(); }));
    const QString typed = QStringLiteral("a@x.org, b@x.org c@x.org");

    screen.invite(typed, Team::Role::admin, 5);
    EXPECT_TRUE(screen.busy());
    EXPECT_FALSE(screen.canInvite(typed)) << "one invitation at a time";
    ASSERT_TRUE(until([&] { return !screen.busy(); }));
    ASSERT_TRUE(screen.seats().has_value());
    // Five paid seats less four used leaves one, and three addresses less one gives two.
    EXPECT_EQ(screen.seats()->seats, 2) << "three addresses and one free seat";
    EXPECT_TRUE(screen.seats()->canBuy);
    EXPECT_FALSE(screen.message().has_value()) << "the seats are the message";
    const QJsonObject sent =
        server.requests("POST", QStringLiteral("/v1/teams/t1/members")).last().json().object();
    EXPECT_EQ(sent["emails"].toArray().size(), 3);
    EXPECT_EQ(sent["role"].toString(), QStringLiteral("admin"));
    EXPECT_EQ(sent["deviceLimit"].toInt(), 5);

    // The screen doesn't buy anything itself. It emits an order for the missing seats and leaves
    // the checkout to whoever listens.
    QSignalSpy checkout(&screen, &TeamScreen::checkoutRequested);
    screen.addSeats();
    // This has to stop the test on failure, because the next lines read the first recorded signal.
    ASSERT_EQ(checkout.count(), 1);
    EXPECT_EQ(checkout.at(0).at(0).value<CheckoutOrder>().kind, CheckoutOrder::Kind::seats);
    EXPECT_EQ(checkout.at(0).at(0).value<CheckoutOrder>().quantity, 2);

    QSignalSpy sentOut(&screen, &TeamScreen::invitationsSent);
    // A successful attempt also clears the seat offer left by the refused one, so the old request
    // to buy does not stay beside the notice.
    screen.invite(typed, Team::Role::member, 3);
    ASSERT_TRUE(until([&] { return !screen.busy(); }));
    EXPECT_EQ(sentOut.count(), 1);
    EXPECT_EQ(screen.notice(), QStringLiteral("3 invitations sent."));
    EXPECT_FALSE(screen.seats().has_value());
    // One request is from the first load and the other is the only reload across both attempts.
    EXPECT_EQ(count("GET", "/v1/teams/t1"), 2) << "the team is loaded again";
}

TEST_F(TeamScreensTest, AFailedChangeShowsItsSentenceAndTheNextChangeClearsIt) {
    answerTeam();
    // The refusal carries its own sentence, which the screen shows unchanged, and the second
    // answer accepts the next change.
    server.sequence("PATCH", QStringLiteral("/v1/teams/t1/members/m2"),
                    {ScriptedResponse::problem(409, "conflict", QStringLiteral("Grace is being moved.")),
                     data(200, memberJson("m2", "Grace", "grace@x.org", "admin", "active"))});
    TeamScreen screen(*model, *billing, ops(Team::Role::owner));
    screen.load();
    ASSERT_TRUE(until([&] { return screen.details().has_value(); }));

    screen.setRole(QStringLiteral("m2"), Team::Role::admin);
    EXPECT_TRUE(screen.busy());
    ASSERT_TRUE(until([&] { return !screen.busy(); }));
    EXPECT_EQ(screen.message(), QStringLiteral("Grace is being moved."));
    EXPECT_EQ(
        server.requests("PATCH", QStringLiteral("/v1/teams/t1/members/m2")).last().json()["role"].toString(),
        QStringLiteral("admin"));

    screen.setDeviceLimit(QStringLiteral("m2"), 8);
    // Checked before the answer arrives: the old message goes when the new change starts, not when
    // it succeeds.
    EXPECT_FALSE(screen.message().has_value());
    ASSERT_TRUE(until([&] { return !screen.busy(); }));
    EXPECT_FALSE(screen.message().has_value());
    const QJsonObject body =
        server.requests("PATCH", QStringLiteral("/v1/teams/t1/members/m2")).last().json().object();
    EXPECT_EQ(body["deviceLimit"].toInt(), 8);
    // A change sends just the field it is about. Sending the role along with a new limit could
    // undo a role changed elsewhere.
    EXPECT_FALSE(body.contains("role"));
}

TEST_F(TeamScreensTest, RemovingIsAskedFirstAndLeavingRepeatsAfterTheStepUp) {
    answerTeam("member", false);
    server.on("DELETE", QStringLiteral("/v1/teams/t1/members/m3"), noContent);
    // Leaving is first answered with a demand for a step-up and accepted when it is repeated.
    server.sequence(
        "POST", QStringLiteral("/v1/teams/t1/leave"),
        {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm")), noContent});
    TeamScreen screen(*model, *billing, ops(Team::Role::member));
    screen.load();
    ASSERT_TRUE(until([&] { return screen.details().has_value(); }));
    EXPECT_FALSE(screen.canManage());
    EXPECT_FALSE(screen.isOwner());

    QSignalSpy asked(&screen, &TeamScreen::questionAsked);
    // Asking emits a question that carries the change it stands for and sends nothing. The request
    // goes out when that same question is handed to confirm().
    screen.askToRemove(QStringLiteral("m3"));
    screen.askToRemove(QStringLiteral("gone"));
    ASSERT_EQ(asked.count(), 1) << "only a listed member is asked about";
    const auto removal = asked.at(0).at(0).value<TeamQuestion>();
    EXPECT_EQ(removal.title, QStringLiteral("Remove new@x.org?"));
    EXPECT_EQ(count("DELETE", "/v1/teams/t1/members/m3"), 0);
    screen.confirm(removal);
    // The server counts the request before the screen has handled its answer, so both conditions
    // are needed. Going on while the screen is busy could get the next change refused.
    ASSERT_TRUE(until([&] { return count("DELETE", "/v1/teams/t1/members/m3") == 1 && !screen.busy(); }));

    QSignalSpy stepUp(&screen, &TeamScreen::stepUpRequested);
    QSignalSpy closed(&screen, &TeamScreen::closeRequested);
    screen.askToLeave();
    const auto leaving = asked.last().at(0).value<TeamQuestion>();
    EXPECT_EQ(leaving.kind, TeamQuestion::Kind::leave);
    EXPECT_EQ(leaving.title, QStringLiteral("Leave Ops?"));
    screen.confirm(leaving);
    ASSERT_TRUE(until([&] { return stepUp.count() == 1 && !screen.busy(); }));
    EXPECT_FALSE(screen.message().has_value()) << "a step-up is no failure";
    EXPECT_EQ(closed.count(), 0);
    // Stands for a completed step-up: the change that was held is sent again without asking the
    // question a second time.
    screen.retry();
    ASSERT_TRUE(closed.wait(kTimeoutMs));
    EXPECT_EQ(count("POST", "/v1/teams/t1/leave"), 2);
    // The held change was used up by the first retry, so this one finds nothing to send. Otherwise
    // a later step-up could repeat an old change.
    screen.retry();
    QCoreApplication::processEvents();
    EXPECT_EQ(count("POST", "/v1/teams/t1/leave"), 2) << "a retry repeats the change once";
}

TEST_F(TeamScreensTest, AccessIsSavedOnlyOnceTheMembersCameIn) {
    server.on("GET", QStringLiteral("/v1/teams/t1/members"),
              ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", membersJson()}})));
    server.sequence(
        "PATCH", QStringLiteral("/v1/dedicated-ips/d9"),
        {ScriptedResponse::problem(409, "conflict", QStringLiteral("That address is being moved.")),
         data(200, facadetest::dedicatedIpBody(QStringLiteral("d9")))});
    DedicatedIP ip = teamIP("d9", "Ops");
    // One of the address's members is on the team and the other is not in its member list, which
    // shows what a save does with someone who has no row.
    ip.members = {DedicatedIP::Member{"m2", "Grace", "grace@x.org"},
                  DedicatedIP::Member{"gone", "Old", "old@x.org"}};
    IPAccessScreen screen(*model, ip, ops(Team::Role::owner));
    EXPECT_FALSE(screen.canSave()) << "an empty list could be sent and revoke everyone";
    // Calling save() directly must be refused too, as the rule can't depend on a disabled button
    // alone.
    screen.save();
    EXPECT_EQ(count("PATCH", "/v1/dedicated-ips/d9"), 0);

    QSignalSpy members(&screen, &IPAccessScreen::membersChanged);
    screen.load();
    ASSERT_TRUE(members.wait(kTimeoutMs));
    ASSERT_EQ(screen.members().size(), 2) << "a pending invitation has no row";
    EXPECT_EQ(screen.members().at(0).name, QStringLiteral("Ada Obi"));
    // The ticks start from the address's own members: Ada is not among them and Grace is.
    EXPECT_FALSE(screen.members().at(0).chosen);
    EXPECT_TRUE(screen.members().at(1).chosen);
    EXPECT_TRUE(screen.canSave());

    // The set starts as m2 and gone. Adding m1 and taking m2 out leaves gone and m1, which is what
    // the request must hold.
    screen.setChosen(QStringLiteral("m1"), true);
    screen.setChosen(QStringLiteral("m2"), false);
    EXPECT_TRUE(screen.members().at(0).chosen);
    screen.save();
    EXPECT_EQ(screen.saveLabel(), QStringLiteral("Saving…"));
    EXPECT_FALSE(screen.canSave());
    ASSERT_TRUE(until([&] { return !screen.busy(); }));
    EXPECT_EQ(screen.error(), QStringLiteral("That address is being moved."));
    QStringList sent;
    for (const QJsonValue& id : server.requests("PATCH", QStringLiteral("/v1/dedicated-ips/d9"))
                                    .last()
                                    .json()["memberIds"]
                                    .toArray())
        sent.append(id.toString());
    // The order of the ids is not part of what is checked, so they are sorted before comparing.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"gone", "m1"})) << "the ticked set, the address's others kept";

    QSignalSpy closed(&screen, &IPAccessScreen::closeRequested);
    // The refused save left the screen open with its choices, so saving again needs no new input.
    // Success clears the error and asks to close.
    screen.save();
    ASSERT_TRUE(closed.wait(kTimeoutMs));
    EXPECT_FALSE(screen.error().has_value());
}

TEST_F(TeamScreensTest, AccessCannotBeSavedAfterTheMembersFailedToLoad) {
    server.on("GET", QStringLiteral("/v1/teams/t1/members"), ScriptedResponse::problem(500, "server"));
    IPAccessScreen screen(*model, teamIP("d9", "Ops"), ops(Team::Role::owner));
    QSignalSpy canSave(&screen, &IPAccessScreen::canSaveChanged);
    screen.load();
    // The screen counts as seeded after a failed load too, so isSeeded() alone doesn't mean there
    // are members. loadFailed() is what still blocks saving.
    ASSERT_TRUE(until([&] { return screen.isSeeded(); }));
    EXPECT_TRUE(screen.loadFailed());
    EXPECT_TRUE(screen.members().isEmpty());
    EXPECT_FALSE(screen.canSave()) << "the held list may be stale";
    EXPECT_FALSE(screen.error().has_value()) << "a failed load shows no text";
    // Saving was impossible before the load and still is after it, so there is no change to
    // announce.
    EXPECT_EQ(canSave.count(), 0);
}

TEST_F(TeamScreensTest, AFailedAnswerToAnInvitationShowsUntilTheInvitationsGo) {
    const TeamInvitation first{"i1", "Ops", Team::Role::admin, 3, "Ops sees when you connect.", "v1"};
    const TeamInvitation second{"i2", "Lab", Team::Role::member, 3, "Lab sees your devices.", "v1"};
    billing->setInvitations({first, second});
    // The list can't be loaded again during this test, so what the screen holds comes from the
    // billing model.
    server.on("GET", QStringLiteral("/v1/me/invitations"), ScriptedResponse::problem(500, "server"));
    server.on("POST", QStringLiteral("/v1/me/invitations/i1/accept"),
              ScriptedResponse::problem(402, "seats_needed"));
    InvitationsScreen screen(*billing);
    ASSERT_EQ(screen.invitations().size(), 2);
    EXPECT_EQ(screen.invitations().at(0).line, QStringLiteral("Join Ops as an admin"));

    screen.accept(QStringLiteral("i1"));
    EXPECT_TRUE(screen.busy());
    // The first answer is still on its way, so this one is dropped and not queued. The count below
    // shows it was not sent later either.
    screen.decline(QStringLiteral("i2"));
    ASSERT_TRUE(until([&] { return !screen.busy(); }));
    EXPECT_EQ(screen.error(), QStringLiteral("Your Teams plan has no free seats. Add seats first."));
    EXPECT_EQ(count("POST", "/v1/me/invitations/i2/decline"), 0) << "one answer at a time";
    EXPECT_EQ(screen.invitations().size(), 2) << "a failed reload leaves the list";

    QSignalSpy invitations(&screen, &InvitationsScreen::invitationsChanged);
    // The error belongs to an invitation that was listed, so it goes once the list is empty.
    billing->setInvitations({});
    ASSERT_TRUE(invitations.wait(kTimeoutMs));
    EXPECT_TRUE(screen.invitations().isEmpty());
    EXPECT_FALSE(screen.error().has_value());
}

} // namespace
} // namespace corvane::test
