/*
 * Covers what a signed-in account can do with teams: reading and changing them, managing members
 * and invitations, leasing dedicated addresses and handling the shared billing. Tests script
 * answers per method and path, await the facade calls, and then compare the returned values and
 * the recorded request bodies. Much of the checking concerns what is left out of a body, since an
 * absent key, a zero and an empty list are different requests. Success is tied to one status per
 * call, so a well-formed answer with another 2xx status is still an error.
 */
#include "CallBodies.h"
#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using TeamCalls = SignedInAccount;

// The subscription key is left out when not wanted, not set to null, which gives the case of an
// account without a plan. Paid, renewal, used and team counts are 5, 4, 3 and 2, all different, so
// swapped fields are caught.
QJsonObject teamsBillingBody(bool withSubscription) {
    QJsonObject body{{"heldIps", 1},        {"ipGraceDays", 7}, {"paidSeats", 5},
                     {"seatsAtRenewal", 4}, {"seatsUsed", 3},   {"teamCount", 2}};
    if (withSubscription)
        body.insert(QStringLiteral("subscription"), subscriptionBody(QStringLiteral("teams")));
    return body;
}

} // namespace

TEST_F(TeamCalls, ATeamIsReadWithItsSeatsAndUpdatedOneMemberAtATime) {
    const QString team = QStringLiteral("/v1/teams/t-1");
    // GET and PATCH share a path but have separate answers, because the server looks them up by
    // method and path together.
    a.server.on("GET", team, dataResponse(200, teamBody(QStringLiteral("t-1"))));
    a.server.on("PATCH", team, dataResponse(200, teamBody(QStringLiteral("t-1"))));
    a.server.on("POST", QStringLiteral("/v1/teams"), dataResponse(201, teamBody(QStringLiteral("t-2"))));

    const TeamDetails details = await(a.api->getTeam(QStringLiteral("t-1")));
    await(a.api->renameTeam(QStringLiteral("t-1"), QStringLiteral("Crew")));
    // Zero is a real value here. It must reach the server as 0 and not be mistaken for "no limit
    // given" and dropped.
    await(a.api->setTeamDeviceLimit(QStringLiteral("t-1"), 0));
    // The identifier comes from the 201 answer; the caller supplied only a name.
    EXPECT_EQ(await(a.api->createTeam(QStringLiteral("New crew"))).id(), QStringLiteral("t-2"));

    // The expected value reuses details.team, so this line compares only the members around it:
    // the flag, the owner's name and the seat counts 3, 5 and 4. Role and pause permission of the
    // team itself are checked separately below.
    EXPECT_EQ(details, (TeamDetails{details.team, true, QStringLiteral("Ada"), 3, 5, 4}));
    EXPECT_EQ(details.team.role, Team::Role::owner);
    EXPECT_TRUE(details.team.allowPhishingPause);
    const auto updates = a.server.requests("PATCH", team);
    // The two changes are separate requests with one key each. Sending the name along with the
    // limit could overwrite a rename made elsewhere in the meantime.
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[0].json().object(), QJsonObject({{"name", "Crew"}}));
    EXPECT_EQ(updates[1].json().object(), QJsonObject({{"defaultDeviceLimit", 0}}));
    EXPECT_EQ(onlyRequest(a, "POST", QStringLiteral("/v1/teams")).json().object(),
              QJsonObject({{"name", "New crew"}}));
}

TEST_F(TeamCalls, MembersCarryTheirUseAndUpdatesSendOnlyWhatChanges) {
    const QString members = QStringLiteral("/v1/teams/t-1/members");
    QJsonObject invited = memberBody(QStringLiteral("m-2"), QStringLiteral("invited"));
    // The list holds an active and an invited member, neither with a lastActiveAt. The update
    // answer below has one, so both the missing and the present time are covered.
    a.server.on(
        "GET", members,
        dataResponse(200, QJsonArray{memberBody(QStringLiteral("m-1"), QStringLiteral("active")), invited}));
    QJsonObject active = memberBody(QStringLiteral("m-1"), QStringLiteral("active"));
    active.insert(QStringLiteral("lastActiveAt"), QStringLiteral("2027-05-02T10:00:00Z"));
    a.server.on("PATCH", members + QStringLiteral("/m-1"), dataResponse(200, active));

    const QList<TeamMemberDetails> listed = await(a.api->listMemberDetails(QStringLiteral("t-1")));
    // An argument of nullopt means "leave as it is" and its key is omitted from the body. The
    // three updates set the role only, the limit only, and nothing.
    const TeamMemberDetails updated = await(
        a.api->updateMember(QStringLiteral("t-1"), QStringLiteral("m-1"), Team::Role::member, std::nullopt));
    await(a.api->updateMember(QStringLiteral("t-1"), QStringLiteral("m-1"), std::nullopt, 6));
    await(a.api->updateMember(QStringLiteral("t-1"), QStringLiteral("m-1"), std::nullopt, std::nullopt));

    ASSERT_EQ(listed.size(), 2);
    // The status word "invited" becomes the boolean at the end of TeamMember; "active" gives
    // false, as the update result shows.
    EXPECT_EQ(listed[1].member, (TeamMember{QStringLiteral("m-2"), QStringLiteral("Bo"),
                                            QStringLiteral("m-2@example.com"), Team::Role::admin, true}));
    EXPECT_FALSE(listed[1].lastActiveAt);
    EXPECT_EQ(listed[1].deviceLimit, 3);
    EXPECT_EQ(listed[1].devicesInUse, 1);
    EXPECT_TRUE(listed[1].mfaEnabled);
    EXPECT_FALSE(updated.member.invited);
    EXPECT_EQ(updated.lastActiveAt, at(1'809'252'000));
    const auto patches = a.server.requests("PATCH", members + QStringLiteral("/m-1"));
    // The count matters for the last update: it proves that a request went out even with nothing
    // to change, so the empty object compared below is a real body.
    ASSERT_EQ(patches.size(), 3);
    EXPECT_EQ(patches[0].json().object(), QJsonObject({{"role", "member"}}));
    EXPECT_EQ(patches[1].json().object(), QJsonObject({{"deviceLimit", 6}}));
    EXPECT_EQ(patches[2].json().object(), QJsonObject());
}

TEST_F(TeamCalls, InvitationsKeepTheOrderAndAKeyOfTheirOwn) {
    const QString members = QStringLiteral("/v1/teams/t-1/members");
    // The first answer lists two members although three addresses are sent. The result is built
    // from the answer, not from the addresses passed in.
    a.server.sequence(
        "POST", members,
        {dataResponse(201, QJsonArray{memberBody(QStringLiteral("a"), QStringLiteral("invited")),
                                      memberBody(QStringLiteral("b"), QStringLiteral("invited"))}),
         ScriptedResponse::problem(402, "seats_needed")});
    // The addresses are deliberately unsorted. Sorting them on the way would send a, b, c and fail
    // the body check.
    const QList<QString> emails{QStringLiteral("c@example.com"), QStringLiteral("a@example.com"),
                                QStringLiteral("b@example.com")};

    const QList<TeamMemberDetails> invited =
        await(a.api->inviteMembers(QStringLiteral("t-1"), emails, Team::Role::owner, 2));
    const APIProblem problem =
        errorOf<APIProblem>(a.api->inviteMembers(QStringLiteral("t-1"), emails, Team::Role::member, 2));

    ASSERT_EQ(invited.size(), 2);
    EXPECT_EQ(invited[0].member.id, QStringLiteral("a"));
    EXPECT_EQ(problem.status, 402);
    const auto sent = a.server.requests("POST", members);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json().object(),
              QJsonObject({{"emails", QJsonArray{"c@example.com", "a@example.com", "b@example.com"}},
                           {"role", "owner"},
                           {"deviceLimit", 2}}));
    // QUuid writes lower-case digits by default, so the pattern also proves that the key was
    // converted to upper case.
    static const QRegularExpression upperUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(upperUuid.match(QString::fromLatin1(sent[0].header("Idempotency-Key"))).hasMatch());
    // Team and addresses are the same in both calls, yet the keys differ. A key belongs to one
    // call and is not derived from its content, so a service that remembers keys does not take the
    // second invitation for a repeat of the first.
    EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

TEST_F(TeamCalls, AReceivedInvitationIsAcceptedUnderItsNoticeVersion) {
    // The notice arrives as a nested object, and its text and version become two plain members of
    // the invitation.
    a.server.on("GET", QStringLiteral("/v1/me/invitations"),
                dataResponse(200, QJsonArray{QJsonObject{
                                      {"deviceLimit", 3},
                                      {"id", "inv-5"},
                                      {"invitedAt", "2027-05-01T09:30:00Z"},
                                      {"role", "admin"},
                                      {"teamId", "t-1"},
                                      {"teamName", "Crew"},
                                      {"visibilityNotice", QJsonObject{{"text", "Admins see your devices."},
                                                                       {"version", "2027-03"}}}}}));
    a.server.on("POST", QStringLiteral("/v1/me/invitations/inv-5/accept"), dataResponse(200, userJson()));
    a.server.on("POST", QStringLiteral("/v1/me/invitations/inv-6/decline"),
                ScriptedResponse{204, {}, {}, {}});

    const QList<TeamInvitation> invitations = await(a.api->listInvitations());
    ASSERT_EQ(invitations.size(), 1);
    EXPECT_EQ(invitations[0],
              (TeamInvitation{QStringLiteral("inv-5"), QStringLiteral("Crew"), Team::Role::admin, 3,
                              QStringLiteral("Admins see your devices."), QStringLiteral("2027-03")}));
    // Accepting takes the whole invitation because it needs both the id for the path and the
    // notice version for the body. The version sent is thus the one that came with the text shown
    // to the user. Declining needs the id alone.
    await(a.api->acceptInvitation(invitations[0]));
    await(a.api->declineInvitation(QStringLiteral("inv-6")));

    EXPECT_EQ(onlyRequest(a, "POST", QStringLiteral("/v1/me/invitations/inv-5/accept")).json().object(),
              QJsonObject({{"noticeVersion", "2027-03"}}));
    // A declined invitation agrees to no notice, so no version is sent and the body is empty.
    EXPECT_TRUE(onlyRequest(a, "POST", QStringLiteral("/v1/me/invitations/inv-6/decline")).body.isEmpty());
}

TEST_F(TeamCalls, NoContentCallsRefuseAnyOtherSuccess) {
    // A 200 with an empty object looks harmless, but this call accepts only 204.
    a.server.on("DELETE", QStringLiteral("/v1/teams/t-1"), dataResponse(200, QJsonObject{}));
    a.server.on("POST", QStringLiteral("/v1/teams/t-1/leave"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("DELETE", QStringLiteral("/v1/teams/t-1/members/m-1"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("POST", QStringLiteral("/v1/teams/t-1/members/m-1/resend"),
                ScriptedResponse::problem(429, "rate_limited"));

    // The error names the expected case, which tells this mismatch apart from a problem reported
    // by the service, such as the 429 below.
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->deleteTeam(QStringLiteral("t-1"))).expectedCase(),
              QStringLiteral("noContent"));
    // A 204 has no value to return. These two calls pass simply by not throwing, since await would
    // let an exception out and fail the test.
    await(a.api->leaveTeam(QStringLiteral("t-1")));
    await(a.api->removeMember(QStringLiteral("t-1"), QStringLiteral("m-1")));
    EXPECT_EQ(errorOf<APIProblem>(a.api->resendInvite(QStringLiteral("t-1"), QStringLiteral("m-1"))).status,
              429);
}

TEST_F(TeamCalls, DedicatedIpAccessSendsTheListEvenWhenEmpty) {
    a.server.on("PATCH", QStringLiteral("/v1/dedicated-ips/ip-1"),
                dataResponse(200, dedicatedIpBody(QStringLiteral("ip-1"))));
    // The empty list comes first: it has to be sent as an empty array, because a body without the
    // key would not say that the list is now empty. The second list is unsorted and must keep its
    // order.
    for (const QList<QString>& ids :
         {QList<QString>{}, QList<QString>{QStringLiteral("m-2"), QStringLiteral("m-1")}}) {
        EXPECT_EQ(await(a.api->updateDedicatedIpAccess(QStringLiteral("ip-1"), ids)).id,
                  QStringLiteral("ip-1"));
        EXPECT_EQ(a.server.requests().last().json().object(),
                  QJsonObject({{"memberIds", QJsonArray::fromStringList(ids)}}));
    }
}

TEST_F(TeamCalls, TeamsBillingComesBackTheSameFromEveryCall) {
    // The plain GET answers without a subscription, while PATCH and cancel answer with one, so
    // both forms go through the conversion.
    a.server.on("GET", QStringLiteral("/v1/teams/billing"), dataResponse(200, teamsBillingBody(false)));
    a.server.on("PATCH", QStringLiteral("/v1/teams/billing"), dataResponse(200, teamsBillingBody(true)));
    a.server.on("POST", QStringLiteral("/v1/teams/billing/cancel"),
                dataResponse(200, teamsBillingBody(true)));
    a.server.on("POST", QStringLiteral("/v1/teams/billing/resume"),
                ScriptedResponse::problem(409, "conflict"));

    // The seat numbers are in the order paid 5, used 3, at renewal 4, followed by 2 teams, which
    // differs from their order in the JSON body.
    EXPECT_EQ(await(a.api->getTeamsBilling()), (TeamsBilling{std::nullopt, 5, 3, 4, 2}));
    // Zero seats at renewal is a valid request and must appear as 0 in the body, checked further
    // down.
    const TeamsBilling updated = await(a.api->updateTeamsBilling(0));
    // Stops the test here if the subscription is missing, because the next line dereferences it.
    ASSERT_TRUE(updated.subscription);
    EXPECT_EQ(updated.subscription->planCode, QStringLiteral("teams"));
    await(a.api->cancelTeamsPlan());
    EXPECT_EQ(errorOf<APIProblem>(a.api->resumeTeamsPlan()).status, 409);

    EXPECT_EQ(onlyRequest(a, "PATCH", QStringLiteral("/v1/teams/billing")).json().object(),
              QJsonObject({{"seatsAtRenewal", 0}}));
    // Cancelling sends no body, so the path says everything; the idempotency key still goes along
    // in the header.
    const auto cancel = onlyRequest(a, "POST", QStringLiteral("/v1/teams/billing/cancel"));
    EXPECT_TRUE(cancel.body.isEmpty());
    EXPECT_FALSE(cancel.header("Idempotency-Key").isEmpty());
}

TEST_F(TeamCalls, AnExtraOrResidentialLeaseAndItsStorePurchase) {
    a.server.on("POST", QStringLiteral("/v1/dedicated-ips"),
                dataResponse(201, dedicatedIpBody(QStringLiteral("ip-4"))));
    a.server.on("DELETE", QStringLiteral("/v1/dedicated-ips/ip-4"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("DELETE", QStringLiteral("/v1/dedicated-ips/ip-5"), ScriptedResponse::problem(409, "in_use"));
    a.server.on("POST", QStringLiteral("/v1/subscription/app-store"), dataResponse(200, subscriptionBody()));

    // The flag picks the kind of lease: false is sent as "extra" and true as "residential". The
    // scripted answer is the same for both, so only the request bodies can show the difference.
    await(a.api->leaseDedicatedIp(QStringLiteral("gb-lon"), false));
    await(a.api->leaseDedicatedIp(QStringLiteral("gb-lon"), true));
    await(a.api->releaseDedicatedIp(QStringLiteral("ip-4")));
    // The second address has its own scripted refusal, so the successful release before it and
    // this failure do not affect each other.
    EXPECT_EQ(errorOf<APIProblem>(a.api->releaseDedicatedIp(QStringLiteral("ip-5"))).status, 409);
    // With a lease id the purchase is tied to that lease. With nullopt the key is absent from the
    // body, not null or empty.
    await(a.api->syncAppStoreTransaction(QStringLiteral("signed"), QStringLiteral("lease-4")));
    await(a.api->syncAppStoreTransaction(QStringLiteral("signed"), std::nullopt));

    const auto leases = a.server.requests("POST", QStringLiteral("/v1/dedicated-ips"));
    ASSERT_EQ(leases.size(), 2);
    EXPECT_EQ(leases[0].json().object(), QJsonObject({{"locationCode", "gb-lon"}, {"kind", "extra"}}));
    EXPECT_EQ(leases[1].json().object(), QJsonObject({{"locationCode", "gb-lon"}, {"kind", "residential"}}));
    // Two leases at the same location are separate orders, so they must not share a key.
    EXPECT_NE(leases[0].header("Idempotency-Key"), leases[1].header("Idempotency-Key"));
    const auto syncs = a.server.requests("POST", QStringLiteral("/v1/subscription/app-store"));
    ASSERT_EQ(syncs.size(), 2);
    EXPECT_EQ(syncs[0].json().object(),
              QJsonObject({{"signedTransaction", "signed"}, {"leaseId", "lease-4"}}));
    EXPECT_EQ(syncs[1].json().object(), QJsonObject({{"signedTransaction", "signed"}}));
}

TEST_F(TeamCalls, ALeaseAnsweredOkIsNotCreated) {
    // The body is the one a successful lease returns, and only the status differs, 200 in place of
    // 201. The refusal therefore rests on the status alone, and no lease is reported to the
    // caller.
    a.server.on("POST", QStringLiteral("/v1/dedicated-ips"),
                dataResponse(200, dedicatedIpBody(QStringLiteral("ip-4"))));
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->leaseDedicatedIp(QStringLiteral("gb-lon"), true))
                  .expectedCase(),
              QStringLiteral("created"));
}
