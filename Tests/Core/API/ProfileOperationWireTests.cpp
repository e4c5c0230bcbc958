/*
 * Checks the operations on the user's own profile and access from request to decoded output,
 * against a local server. Scripted bodies wrap their payload in "data", which the typed output
 * exposes as a member. Each operation has its own table of documented statuses, so the same status
 * can be a success for one and undocumented for another.
 */
#include "OperationWire.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test::wire;
using corvane::test::await;
namespace Schemas = corvane::Components::Schemas;

TEST(ProfileOperationWire, GetMeReadsTheUserFromItsEnvelope) {
    Wire w;
    // The charset parameter must not keep the answer from being read as JSON.
    w.answer("GET", "/me", 200, data(kUser), "application/json; charset=utf-8");

    const Operations::GetMe::Output output = await(w.client.getMe({}));

    const Schemas::User& user = output.ok().body.json.data;
    EXPECT_EQ(user.id, QStringLiteral("usr_1"));
    EXPECT_EQ(user.preferredCurrency, Schemas::User::PreferredCurrencyPayload::ngn);
    EXPECT_TRUE(user.notifications.securityPush);
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/v1/me");
    EXPECT_EQ(sent.header("Accept"), "application/json, application/problem+json");
}

TEST(ProfileOperationWire, GetMeWithoutDataFailsWithTheDecoderError) {
    Wire w;
    // The body is valid JSON, so the failure comes from the missing "data" key and not from
    // parsing.
    w.answer("GET", "/me", 200, "{}");

    const http::ClientError error = clientErrorOf(w.client.getMe({}));

    ASSERT_NE(error.underlyingErrorAs<coding::DecodingError>(), nullptr);
    EXPECT_EQ(error.underlyingErrorAs<coding::DecodingError>()->kind(),
              coding::DecodingError::Kind::keyNotFound);
    EXPECT_EQ(error.operationID(), QStringLiteral("getMe"));
}

TEST(ProfileOperationWire, UpdateMeSendsOnlyWhatChanges) {
    Wire w;
    w.answer("PATCH", "/me", 200, data(kUser));
    Operations::UpdateMe::Input input;
    input.body.json.name = QStringLiteral("Ada L");

    // The name comes from the scripted answer, not from the input: "Ada L" is sent and "Ada" comes
    // back.
    EXPECT_EQ(await(w.client.updateMe(input)).ok().body.json.data.name, QStringLiteral("Ada"));

    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "PATCH");
    // Comparing the whole object proves that unset members are left out and not sent as null.
    EXPECT_EQ(sent.json().object(), (QJsonObject{{"name", "Ada L"}}));
    EXPECT_EQ(sent.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(sent.header("Content-Length"), QByteArray::number(sent.body.size()));
}

TEST(ProfileOperationWire, StatusesOutsideEachTableAreUndocumented) {
    Wire w;
    // The bodies are valid users throughout, so only the status can make these outputs
    // undocumented. A 200 is right for updating but not for deleting, which expects 204.
    w.answer("PATCH", "/me", 201, data(kUser));
    w.answer("DELETE", "/me", 200, data(kUser));
    w.answer("GET", "/me", 202, data(kUser));

    const auto updated = await(w.client.updateMe({}));
    EXPECT_TRUE(updated.isUndocumented());
    EXPECT_EQ(updated.statusCode(), 201);
    const auto deleted = await(w.client.deleteMe({}));
    EXPECT_TRUE(deleted.isUndocumented());
    EXPECT_EQ(deleted.statusCode(), 200);
    // Awaiting the call succeeds here; the exception comes from ok(), which finds the undocumented
    // case in its place.
    EXPECT_THROW(await(w.client.getMe({})).ok(), api::UnexpectedResponseError);
}

TEST(ProfileOperationWire, DeleteMeTakesTheNoContentAnswerWithoutReadingIt) {
    Wire w;
    // Whatever "Content-Type" rides along with the 204 is not looked at.
    w.answer("DELETE", "/me", 204, {}, "text/html");

    EXPECT_NO_THROW(await(w.client.deleteMe({})).noContent());

    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "DELETE");
    // Success has no body, so only the problem type is asked for.
    EXPECT_EQ(sent.header("Accept"), "application/problem+json");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
}

TEST(ProfileOperationWire, GetAccessReadsTheAccessSummary) {
    Wire w;
    w.answer("GET", "/me/access", 200,
             data(R"({"active":true,"dedicatedIps":{"personal":1,"teams":[{"count":2,"teamId":"team_1",
                 "teamName":"Ops"}]},"deviceLimit":5,"devicesUsed":2,"source":"team","teamId":"team_1"})"),
             "application/json; charset=utf-8");
    // This route is for the getMe call at the end and doesn't catch "/me/access", which has its
    // own answer.
    w.answer("GET", "/me", 403, kProblem, "application/problem+json");

    const auto output = await(w.client.getAccess({}));

    const Schemas::Access& access = output.ok().body.json.data;
    EXPECT_TRUE(access.active);
    EXPECT_EQ(access.source, Schemas::Access::SourcePayload::team);
    ASSERT_EQ(access.dedicatedIps.teams.size(), 1);
    EXPECT_EQ(access.dedicatedIps.teams.first().count, 2);
    // This has to be checked before getMe is called, since that request then becomes the last one.
    EXPECT_EQ(w.lastRequest().target, "/v1/me/access");
    // getMe documents no 403, updateMe does.
    EXPECT_TRUE(await(w.client.getMe({})).isUndocumented());
}
