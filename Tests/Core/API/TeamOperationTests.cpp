// Teams, their seat billing and their members on the wire.

#include "OperationWire.h"

using namespace corvane::test::wire;

// Answers are scripted by method and path, and the server records requests in the order they
// arrive. The indexes into sent therefore follow the order of the calls: list, delete, get.
TEST(TeamOperations, TeamsAreListedAndATeamIdIsTakenAsGiven) {
    Wire w;
    w.server.on("GET", QStringLiteral("/v1/teams"), jsonAnswer(200, R"({"data":[]})"));
    // A 200 with a JSON body would look like success to many callers, but this operation documents
    // only 204, so the answer has to come out as undocumented.
    w.server.on("DELETE", QStringLiteral("/v1/teams/t1"), jsonAnswer(200, "{}"));
    w.server.on("GET", QStringLiteral("/v1/teams/billing"), problemAnswer(404, "not_found"));

    EXPECT_TRUE(await(w.client.listTeams({})).ok().body.json.data.isEmpty());
    EXPECT_TRUE(await(w.client.deleteTeam({{QStringLiteral("t1")}, {}})).isUndocumented())
        << "deleting knows only 204 as success";
    // "billing" is a team identifier like any other here, even though it names the billing path.
    EXPECT_EQ(await(w.client.getTeam({{QStringLiteral("billing")}, {}}))
                  .notFound()
                  .body.applicationProblemJson.status,
              404);

    const QList<RecordedRequest> sent = w.server.requests();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(sent.size(), 3);
    // This is the delete request. Its success carries no body, so the problem type is the only one
    // it asks for.
    EXPECT_EQ(sent[1].header("Accept"), "application/problem+json");
    EXPECT_EQ(sent[2].method, "GET");
    EXPECT_EQ(sent[2].target, "/v1/teams/billing");
}

TEST(TeamBillingOperations, CancellingThePlanSendsABodyOnlyWhenGiven) {
    Wire w;
    w.server.on("POST", QStringLiteral("/v1/teams/billing/cancel"), problemAnswer(409, "conflict"));
    // The body is present but none of its members is set. That differs from the empty input of the
    // first call, which has no body at all.
    Operations::CancelTeamsPlan::Input withoutRefund;
    withoutRefund.body.emplace();

    const auto bare = await(w.client.cancelTeamsPlan({}));
    await(w.client.cancelTeamsPlan(withoutRefund));

    EXPECT_EQ(bare.conflict().body.applicationProblemJson.status, 409);
    const QList<RecordedRequest> sent = w.server.requests();
    ASSERT_EQ(sent.size(), 2);
    // Without a body there are neither bytes nor a content type. With an empty one, the second
    // request carries the JSON object {} and its content type.
    EXPECT_TRUE(sent[0].body.isEmpty());
    EXPECT_TRUE(sent[0].header("Content-Type").isEmpty());
    EXPECT_EQ(sent[1].header("Content-Type"), "application/json; charset=utf-8");
    ASSERT_TRUE(sent[1].json().isObject());
    EXPECT_TRUE(sent[1].json().object().isEmpty());
}

TEST(TeamMemberOperations, TwoPathParametersFillTheirOwnSegmentsInOrder) {
    Wire w;
    // Answers are registered under the decoded path, with a plain space and slash, while the
    // targets checked below are the encoded form: "t 1" becomes "t%201" and "m/2" becomes "m%2F2".
    w.server.on("POST", QStringLiteral("/v1/teams/t 1/members/m/2/resend"),
                problemAnswer(429, "rate_limited"));
    // The stray "{}" shows that a 204 is accepted whatever body comes with it.
    w.server.on("DELETE", QStringLiteral("/v1/teams/t 1/members/m/2"), ScriptedResponse{204, {}, "{}", {}});

    const auto resent = await(w.client.resendInvite({{QStringLiteral("t 1"), QStringLiteral("m/2")}, {}}));
    const auto removed = await(w.client.removeMember({{QStringLiteral("t 1"), QStringLiteral("m/2")}, {}}));

    const QList<RecordedRequest> sent = w.server.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].target, "/v1/teams/t%201/members/m%2F2/resend");
    EXPECT_EQ(sent[1].target, "/v1/teams/t%201/members/m%2F2");
    EXPECT_EQ(resent.tooManyRequests().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::rateLimited);
    EXPECT_NO_THROW(removed.noContent());
    EXPECT_TRUE(sent[0].body.isEmpty());
}

TEST(TeamMemberOperations, InvitationCarriesItsKeyAndSeatRefusalIsItsOwnCase) {
    Wire w;
    w.server.on("POST", QStringLiteral("/v1/teams/t1/members"), problemAnswer(402, "seats_needed"));
    w.server.on("GET", QStringLiteral("/v1/teams/t1/members"), jsonAnswer(200, R"({"data":[]})"));
    // The input is filled from three places that end up in different parts of the request: the
    // path, a header and the JSON body.
    Operations::InviteMembers::Input input;
    input.path.teamId = QStringLiteral("t1");
    input.headers.idempotencyKey = QStringLiteral("key-1");
    input.body.json.emails = {QStringLiteral("a@example.com")};

    const auto refused = await(w.client.inviteMembers(input));

    // The refusal for missing seats is a documented case with a typed problem, reached through
    // code402(), so callers needn't treat it as an undocumented status.
    EXPECT_EQ(refused.code402().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::seatsNeeded);
    EXPECT_TRUE(await(w.client.listMembers({{QStringLiteral("t1")}, {}})).ok().body.json.data.isEmpty());
    // The list call above has been recorded as well by now, so the invitation is the first
    // request, not the last.
    const RecordedRequest sent = w.server.requests().first();
    EXPECT_EQ(sent.header("Idempotency-Key"), "key-1");
    EXPECT_EQ(sent.json().object().value("emails"), QJsonValue(QJsonArray{"a@example.com"}));
}

TEST(TeamMemberOperations, ChangeWritesOnlyWhatChanges) {
    Wire w;
    w.server.on("PATCH", QStringLiteral("/v1/teams/t1/members/m2"), problemAnswer(409, "conflict"));
    Operations::UpdateMember::Input input;
    input.path = {QStringLiteral("t1"), QStringLiteral("m2")};
    // The only member that is set. The others must be left out of the JSON altogether, not written
    // as null.
    input.body.json.deviceLimit = 3;

    const auto answer = await(w.client.updateMember(input));

    EXPECT_EQ(answer.conflict().body.applicationProblemJson.status, 409);
    const RecordedRequest sent = w.onlyRequest();
    EXPECT_EQ(sent.method, "PATCH");
    // Compares the whole object, so any extra key would fail the test.
    EXPECT_EQ(sent.json().object(), (QJsonObject{{"deviceLimit", 3}}));
}
