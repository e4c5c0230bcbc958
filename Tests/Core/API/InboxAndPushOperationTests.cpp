// The notification inbox, push installations and the service status on the wire.

#include "OperationWire.h"

using namespace corvane::test::wire;

// The route is registered once by its path alone, yet it answers requests with differing queries,
// so the recorded target is what tells the cases apart.
TEST(NotificationOperations, OnlyPresentQueryItemsGoOutInTheirOrder) {
    Wire w;
    w.server.on("GET", QStringLiteral("/v1/notifications"),
                jsonAnswer(200, R"({"data":[],"meta":{"lastPage":3,"page":2,"perPage":20,"total":41}})"));
    using Query = Operations::ListNotifications::Input::Query;
    // An unset optional leaves its key out altogether, while false and negative numbers count as
    // set. So {1, 50, false} ends in "unread=false", and a perPage of -1 goes out as it stands,
    // without a range check on the client.
    const struct {
        Query query;
        QByteArray target;
    } cases[] = {
        {{}, "/v1/notifications"},
        {{2, std::nullopt, true}, "/v1/notifications?page=2&unread=true"},
        {{1, 50, false}, "/v1/notifications?page=1&perPage=50&unread=false"},
        {{std::nullopt, -1, std::nullopt}, "/v1/notifications?perPage=-1"},
    };
    for (const auto& c : cases) {
        const auto page = await(w.client.listNotifications({c.query, {}}));
        EXPECT_EQ(page.ok().body.json.meta.total, 41);
        // Each call is awaited before the next begins, so the last recorded request belongs to
        // this case.
        EXPECT_EQ(w.server.requests().last().target, c.target);
    }
}

TEST(NotificationOperations, BulkMarkingAlwaysSendsItsBodyWithAbsentMembersLeftOut) {
    Wire w;
    w.server.on("POST", QStringLiteral("/v1/notifications/read"),
                jsonAnswer(200, R"({"data":{"unread":0}})"));
    // The empty payload is the telling case: it must go out as the object {} and not as a request
    // without a body.
    const struct {
        Schemas::MarkNotificationsReadPayload payload;
        QJsonObject sent;
    } cases[] = {
        {{true, std::nullopt}, {{"all", true}}},
        {{std::nullopt, QStringLiteral("m-9")}, {{"messageId", "m-9"}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Operations::MarkNotificationsRead::Input input;
        input.body.json = c.payload;
        EXPECT_EQ(await(w.client.markNotificationsRead(input)).ok().body.json.data.unread, 0);
        const RecordedRequest sent = w.server.requests().last();
        EXPECT_EQ(sent.header("Content-Type"), "application/json; charset=utf-8");
        // A document that holds no object also yields an empty QJsonObject from object(). Without
        // this check a missing body would pass for the empty payload.
        ASSERT_TRUE(sent.json().isObject()) << sent.body.constData();
        EXPECT_EQ(sent.json().object(), c.sent);
    }
}

TEST(NotificationOperations, DismissalKnowsOnly204AsSuccess) {
    Wire w;
    // The answers are handed out in turn, so the first call gets the 204 and the second the 200.
    // The 204 is scripted with a broken JSON body, which must not turn into a decoding failure.
    w.server.sequence("DELETE", QStringLiteral("/v1/notifications/n1"),
                      {ScriptedResponse{204, {{"Content-Type", "application/json"}}, "{not json", {}},
                       jsonAnswer(200, "{}")});

    EXPECT_NO_THROW(await(w.client.dismissNotification({{QStringLiteral("n1")}, {}})).noContent());
    // An undocumented status doesn't throw by itself. It comes back as an output that still tells
    // its status code.
    const auto second = await(w.client.dismissNotification({{QStringLiteral("n1")}, {}}));
    EXPECT_TRUE(second.isUndocumented());
    EXPECT_EQ(second.statusCode(), 200);
}

TEST(PushInstallationOperations, RegistrationIsAPutOnTheCollectionWithItsIdentifierInTheBody) {
    Wire w;
    // The stored answer carries one time without fractional seconds and one with them, and its
    // decoding must accept both. The 201 body lacks "data" and would fail as a registration, so
    // getting an output from it shows that it isn't read as one.
    w.server.sequence(
        "PUT", QStringLiteral("/v1/push-installations"),
        {jsonAnswer(200,
                    R"({"data":{"appVersion":"2.1","createdAt":"2024-05-01T09:30:00Z","current":true,)"
                    R"("enabled":true,"id":"inst-1","label":"Mac","lastSeenAt":"2024-05-02T10:00:00.5Z",)"
                    R"("osPermission":true,"platform":"macos"}})"),
         jsonAnswer(201, "{}")});
    // The appVersion stays unset here, which the last check relies on: an unset member must be
    // missing from the body.
    Operations::RegisterPushInstallation::Input input;
    input.body.json.installationId = QStringLiteral("inst-1");
    input.body.json.token = QStringLiteral("tok");
    input.body.json.platform = Schemas::RegisterPushTokenPayload::PlatformPayload::macos;

    const auto stored = await(w.client.registerPushInstallation(input));
    const auto created = await(w.client.registerPushInstallation(input));

    EXPECT_EQ(stored.ok().body.json.data.id, QStringLiteral("inst-1"));
    EXPECT_TRUE(stored.ok().body.json.data.current);
    EXPECT_TRUE(created.isUndocumented()) << "201 is not a success of registration";
    // Both calls send the same input, so the first of the two recorded requests is enough to
    // check.
    const RecordedRequest sent = w.server.requests().first();
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.target, "/v1/push-installations");
    EXPECT_EQ(sent.json().object().value("installationId"), QJsonValue("inst-1"));
    EXPECT_EQ(sent.json().object().value("platform"), QJsonValue("macos"));
    EXPECT_FALSE(sent.json().object().contains("appVersion"));
}

TEST(PushInstallationOperations, SwitchingOffSendsEnabledFalse) {
    Wire w;
    w.server.on("PATCH", QStringLiteral("/v1/push-installations/inst-1"), problemAnswer(404, "not_found"));

    // The braces stand for path, headers and body in that order; the innermost false is the
    // "enabled" member.
    const auto answer = await(w.client.updatePushInstallation({{QStringLiteral("inst-1")}, {}, {{false}}}));

    EXPECT_EQ(answer.notFound().body.applicationProblemJson.status, 404);
    // The false must be written out, not dropped as if it were unset. As onlyRequest() throws
    // unless exactly one request was recorded, this also pins that the 404 led to no second
    // attempt.
    EXPECT_EQ(w.onlyRequest().json().object(), (QJsonObject{{"enabled", false}}));
}

TEST(ServiceStatusOperation, KnowsNoRefusalButAServerError) {
    Wire w;
    // Both answers are well-formed problem documents. Only the status decides that the 500 becomes
    // a documented case and the 401 an undocumented one.
    w.server.sequence("GET", QStringLiteral("/v1/status"),
                      {problemAnswer(500, "internal_error"), problemAnswer(401, "unauthorized")});

    EXPECT_EQ(await(w.client.getServiceStatus({})).internalServerError().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::internalError);
    EXPECT_TRUE(await(w.client.getServiceStatus({})).isUndocumented());
}
