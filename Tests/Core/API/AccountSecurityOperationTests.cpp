// Two-factor settings, phone verification and referral, and sign-in sessions on the wire.

#include "OperationWire.h"

using namespace corvane::test::wire;

// Both calls go to one server, so the checks at the end index the requests in call order: the read
// is entry 0 and the removal entry 1.
TEST(TwoFactorOperations, OverviewIsReadAndFactorRemovalIgnoresAnyBodyOf204) {
    Wire w;
    w.server.on(
        "GET", QStringLiteral("/v1/me/mfa"),
        jsonAnswer(200,
                   R"({"data":{"enabled":true,"factors":[],"recoveryCodesRemaining":7,"required":false}})"));
    w.server.on("DELETE", QStringLiteral("/v1/me/mfa/f 1"),
                ScriptedResponse{204, {{"Content-Type", "text/html"}}, "<html>gone</html>", {}});

    const auto overview = await(w.client.getMfa({}));
    EXPECT_TRUE(overview.ok().body.json.data.enabled);
    EXPECT_EQ(overview.ok().body.json.data.recoveryCodesRemaining, 7);
    // Not throwing means the answer landed in the 204 case, although it came with a text/html type
    // and a body that is no JSON.
    EXPECT_NO_THROW(await(w.client.removeMfaFactor({{QStringLiteral("f 1")}, {}})).noContent());

    ASSERT_EQ(w.server.requests().size(), 2);
    EXPECT_EQ(w.server.requests()[0].header("Accept"), "application/json, application/problem+json");
    EXPECT_EQ(w.server.requests()[1].target, "/v1/me/mfa/f%201");
    // The 204 success has no body to negotiate, so only the problem type is asked for, unlike the
    // read above, which also accepts plain JSON.
    EXPECT_EQ(w.server.requests()[1].header("Accept"), "application/problem+json");
}

TEST(TwoFactorOperations, EnrolmentStartIsABodilessPostWhoseOnlySuccessIs201) {
    Wire w;
    // A 2xx status is not enough to succeed. 200 is not in this operation's table, so the answer
    // becomes the undocumented case and keeps its number.
    w.server.on("POST", QStringLiteral("/v1/me/mfa/totp"), jsonAnswer(200, R"({"data":{}})"));

    const auto answer = await(w.client.startTotpEnrolment({}));

    ASSERT_TRUE(answer.isUndocumented());
    EXPECT_EQ(answer.statusCode(), 200);
    const RecordedRequest sent = w.onlyRequest();
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
}

TEST(PhoneVerification, BothStepsShareTheOperationAndTheStatusPicksTheCase) {
    Wire w;
    w.server.on(
        "POST", QStringLiteral("/v1/me/phone/verify"),
        jsonAnswer(
            202, R"({"data":{"channel":"whatsapp","phoneE164":"+2348012345678","resendAfterSeconds":30}})"));
    Operations::VerifyPhone::Input start;
    start.body.json.phoneE164 = QStringLiteral("+2348012345678");
    start.body.json.channel = Schemas::PhoneVerificationRequest::ChannelPayload::whatsapp;

    const auto started = await(w.client.verifyPhone(start));

    // getIf() gives null when another case is held, and the ASSERT then ends the test before
    // accepted() is called on it.
    ASSERT_NE(started.getIf<Operations::VerifyPhone::Output::Accepted>(), nullptr);
    EXPECT_EQ(started.accepted().body.json.data.resendAfterSeconds, 30);
    EXPECT_EQ(started.accepted().body.json.data.channel,
              Schemas::PhoneVerificationStarted::ChannelPayload::whatsapp);
    const RecordedRequest sent = w.onlyRequest();
    EXPECT_EQ(sent.header("Content-Type"), "application/json; charset=utf-8");
    // The whole object is compared, so the code, which was left unset, must be absent and not sent
    // as null or as an empty string.
    EXPECT_EQ(sent.json().object(), (QJsonObject{{"channel", "whatsapp"}, {"phoneE164", "+2348012345678"}}));
}

TEST(PhoneVerification, DocumentedRefusalsAreCasesAndOthersUndocumented) {
    Wire w;
    // The answers are handed out in order: the first call meets 429 and the second 404.
    w.server.sequence("POST", QStringLiteral("/v1/me/phone/verify"),
                      {problemAnswer(429, "rate_limited"), problemAnswer(404, "not_found")});
    Operations::VerifyPhone::Input confirm;
    confirm.body.json.phoneE164 = QStringLiteral("+2348012345678");
    // A code and no channel make this the confirming step; the operation and path are those of the
    // start.
    confirm.body.json.code = QStringLiteral("123456");

    const auto limited = await(w.client.verifyPhone(confirm));
    EXPECT_EQ(limited.tooManyRequests().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::rateLimited);
    // The same input now meets 404, which this operation does not list, so a well-formed problem
    // document still ends up undocumented.
    EXPECT_TRUE(await(w.client.verifyPhone(confirm)).isUndocumented());
}

TEST(SignInSessions, EmptyListIsReadAndOneSessionIsEndedByItsOwnSegment) {
    Wire w;
    w.server.on("GET", QStringLiteral("/v1/me/sessions"), jsonAnswer(200, R"({"data":[]})"));
    // The local server matches the decoded path; the target shows what went out.
    w.server.on("DELETE", QStringLiteral("/v1/me/sessions/a/b"), ScriptedResponse{204, {}, {}, {}});

    EXPECT_TRUE(await(w.client.listSessions({})).ok().body.json.data.isEmpty());
    const auto ended = await(w.client.revokeSession({{QStringLiteral("a/b")}, {}}));

    EXPECT_NO_THROW(ended.noContent());
    const QList<RecordedRequest> sent = w.server.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].header("Accept"), "application/json, application/problem+json");
    EXPECT_EQ(sent[1].method, "DELETE");
    // The slash inside the id has to leave as %2F. Sent bare, it would split the id into two path
    // segments and address another resource.
    EXPECT_EQ(sent[1].target, "/v1/me/sessions/a%2Fb");
    EXPECT_EQ(sent[1].header("Accept"), "application/problem+json");
}
