/*
 * Checks the sign-in, second-factor and session calls from both sides: the request that reaches a
 * local server and the typed result made from its answer. Each test scripts an answer, calls the
 * client, then inspects the output and the recorded request. The answer has to be registered
 * before the call. Successful JSON payloads sit inside a data envelope, and where a result can
 * take several forms the tests look at which alternative was decoded. Statuses missing from an
 * operation's table are expected as undocumented results, while a documented status with an
 * unreadable body is expected as a client error.
 */
#include "OperationWire.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test::wire;
using corvane::test::await;
namespace Schemas = corvane::Components::Schemas;

namespace {

// The session is spliced in as raw JSON, so this result and the refresh answer further down share
// the same tokens and user.
const QByteArray kAuthenticated =
    R"({"isNewUser":false,"session":)" + kSession + R"(,"status":"authenticated"})";
const QByteArray kMfaRequired = R"({"challengeToken":"ch_1","expiresAt":"2026-03-05T14:40:15.250Z",
    "methods":["totp","email_otp"],"status":"mfa_required"})";

} // namespace

TEST(AuthOperationWire, VerifyOtpSendsTheCodeAndReadsTheSignInResult) {
    Wire w;
    // The path is given without the version prefix, yet the request is expected at
    // /v1/auth/verify. Calls made directly on the server need the full path.
    w.answer("POST", "/auth/verify", 200, data(kAuthenticated));
    Operations::VerifyOtp::Input input;
    input.body.json.email = QStringLiteral("ada@example.com");
    input.body.json.code = QStringLiteral("123456");
    input.body.json.client = Schemas::VerifyOtpPayload::ClientPayload::native;

    const auto output = await(w.client.verifyOtp(input));

    // get_if() gives null if another alternative was decoded, so the pointer is checked before the
    // session is read through it.
    const auto* result = std::get_if<Schemas::AuthenticatedResult>(&output.ok().body.json.data.value);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->session.accessToken, QStringLiteral("at.1"));
    EXPECT_EQ(result->session.user.email, QStringLiteral("ada@example.com"));
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/v1/auth/verify");
    EXPECT_EQ(sent.header("Accept"), "application/json, application/problem+json");
    EXPECT_EQ(sent.header("Content-Type"), "application/json; charset=utf-8");
    // Compares the whole object, so an optional member that was not set must not appear in the
    // body at all.
    EXPECT_EQ(sent.json().object(),
              (QJsonObject{{"client", "native"}, {"code", "123456"}, {"email", "ada@example.com"}}));
    // Signing in happens before there is a token, so neither an authorisation nor an idempotency
    // header may be added by default.
    EXPECT_TRUE(sent.header("Authorization").isEmpty());
    EXPECT_TRUE(sent.header("Idempotency-Key").isEmpty());
}

TEST(AuthOperationWire, TheCompletingOperationsReadTheSecondFactorCase) {
    Wire w;
    w.answer("POST", "/auth/apple", 200, data(kMfaRequired));
    w.answer("POST", "/auth/oauth/apple/callback", 200, data(kMfaRequired));
    w.answer("POST", "/auth/oauth/google/callback", 200, data(kMfaRequired));

    // The three calls share one output type, which is what lets them sit in one array. Elements of
    // a braced list are evaluated from left to right, so request 1 below is the Apple web
    // callback.
    const Operations::CompletedSignInOutput outputs[] = {
        await(w.client.completeAppleSignIn({})),
        await(w.client.completeAppleWebSignIn({})),
        await(w.client.completeGoogleSignIn({})),
    };

    for (const auto& output : outputs) {
        const auto* required = std::get_if<Schemas::MfaRequiredResult>(&output.ok().body.json.data.value);
        ASSERT_NE(required, nullptr);
        // The list is compared in order, and the wire name email_otp has to map to emailOtp.
        EXPECT_EQ(required->methods, (QList{Schemas::MfaRequiredResult::MethodsPayloadPayload::totp,
                                            Schemas::MfaRequiredResult::MethodsPayloadPayload::emailOtp}));
    }
    ASSERT_EQ(w.server.requests().size(), 3);
    EXPECT_EQ(w.server.requests()[1].target, "/v1/auth/oauth/apple/callback");
}

TEST(AuthOperationWire, VerifyMfaReadsAGrantedStepUp) {
    Wire w;
    w.answer("POST", "/auth/mfa/verify", 200,
             data(R"({"status":"step_up_granted","validUntil":"2026-03-05T14:35:15.250Z"})"));
    Operations::VerifyMfa::Input input;
    // The code is left unset, and the body checked below has just the two members given here, with
    // recoveryCode written as recovery_code and stepUp as step_up.
    input.body.json.method = Schemas::MfaVerifyPayload::MethodPayload::recoveryCode;
    input.body.json.purpose = Schemas::MfaVerifyPayload::PurposePayload::stepUp;

    const auto output = await(w.client.verifyMfa(input));

    EXPECT_TRUE(std::holds_alternative<Schemas::StepUpGranted>(output.ok().body.json.data.value));
    EXPECT_EQ(w.lastRequest().json().object(),
              (QJsonObject{{"method", "recovery_code"}, {"purpose", "step_up"}}));
}

TEST(AuthOperationWire, StartWebHandoffIsAPostWithoutBody) {
    Wire w;
    w.answer("POST", "/auth/handoff", 200,
             data(R"({"expiresAt":"2026-03-05T14:31:15.250Z","token":"hand-off"})"));

    EXPECT_EQ(await(w.client.startWebHandoff({})).ok().body.json.data.token, QStringLiteral("hand-off"));

    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
    // The header has to be absent altogether; a length of 0 would fail here.
    EXPECT_TRUE(sent.header("Content-Length").isEmpty());
}

TEST(AuthOperationWire, StatusesThatATableSkipsAreUndocumented) {
    Wire w;
    // Both answers carry a problem document with the matching content type, so it is the status
    // alone that makes them undocumented.
    w.answer("POST", "/auth/verify", 401, kProblem, "application/problem+json");
    w.answer("POST", "/auth/apple", 402, kProblem, "application/problem+json");

    const auto verify = await(w.client.verifyOtp({}));
    EXPECT_TRUE(verify.isUndocumented());
    EXPECT_EQ(verify.statusCode(), 401);
    const auto apple = await(w.client.completeAppleSignIn({}));
    EXPECT_TRUE(apple.isUndocumented());
    EXPECT_EQ(apple.statusCode(), 402);
}

TEST(AuthOperationWire, LogoutSendsTheRefreshTokenOnlyWhenGiven) {
    Wire w;
    // A 204 is taken as it is; whatever rides along is not read.
    w.answer("POST", "/auth/logout", 204, {}, "text/html");

    // The body is optional as a whole. The outer braces build the JSON body and the inner ones its
    // payload with the refresh token.
    Operations::Logout::Input withToken;
    withToken.body = api::JsonRequestBody<Schemas::RefreshSessionPayload>{{QStringLiteral("rt.1")}};
    EXPECT_NO_THROW(await(w.client.logout(withToken)).noContent());
    // Taken before the second logout, because lastRequest() then gives the newer request.
    const auto first = w.lastRequest();
    EXPECT_EQ(first.json().object(), (QJsonObject{{"refreshToken", "rt.1"}}));
    EXPECT_EQ(first.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(first.header("Accept"), "application/problem+json");

    EXPECT_NO_THROW(await(w.client.logout({})).noContent());
    const auto second = w.lastRequest();
    // Without a body no header may describe one, so both the type and the length have to be
    // missing.
    EXPECT_TRUE(second.body.isEmpty());
    EXPECT_TRUE(second.header("Content-Type").isEmpty());
    EXPECT_TRUE(second.header("Content-Length").isEmpty());
}

TEST(AuthOperationWire, RefreshSessionReadsTheNewSession) {
    Wire w;
    w.answer("POST", "/auth/refresh", 200, data(kSession));
    Operations::RefreshSession::Input input;
    // The token sent is rt.0 and the one in the answer is rt.1, so a result that merely repeated
    // the input would be noticed.
    input.body = api::JsonRequestBody<Schemas::RefreshSessionPayload>{{QStringLiteral("rt.0")}};

    const auto output = await(w.client.refreshSession(input));

    EXPECT_EQ(output.ok().body.json.data.refreshToken, QStringLiteral("rt.1"));
    EXPECT_EQ(output.ok().body.json.data.expiresAt,
              QDateTime(QDate(2026, 3, 5), QTime(15, 30, 15, 250), Qt::UTC));
    EXPECT_EQ(w.lastRequest().json().object(), (QJsonObject{{"refreshToken", "rt.0"}}));
    EXPECT_EQ(w.lastRequest().header("Accept"), "application/json, application/problem+json");
}

TEST(AuthOperationWire, SessionUpkeepOutsideItsTablesAndBrokenBodies) {
    Wire w;
    w.answer("POST", "/auth/logout", 200, "{}");
    // The first answer has a good body under an unlisted status, the second a listed status with a
    // bad body. The first becomes a result to inspect, the second an error.
    w.sequence("POST", "/auth/refresh",
               {test::ScriptedResponse{201, {{"Content-Type", "application/json"}}, data(kSession), {}},
                test::ScriptedResponse{200, {{"Content-Type", "application/json"}}, kSession, {}}});

    const auto logout = await(w.client.logout({}));
    EXPECT_TRUE(logout.isUndocumented());
    EXPECT_EQ(logout.statusCode(), 200);
    const auto created = await(w.client.refreshSession({}));
    ASSERT_TRUE(created.isUndocumented());
    // An undocumented answer keeps its body as raw bytes, so the caller can still collect exactly
    // what the server sent, envelope included.
    EXPECT_EQ(await(created.getIf<api::Undocumented>()->body->collect()), data(kSession));

    // A session without its envelope is not a session.
    const http::ClientError error = clientErrorOf(w.client.refreshSession({}));
    // Status 200 is documented, so the body is decoded. The bare session has no data member, and
    // the decoding error can be reached through the client error.
    EXPECT_NE(error.underlyingErrorAs<coding::DecodingError>(), nullptr);
}

TEST(AuthOperationWire, RequestOtpAndTheBrowserFlowStarts) {
    Wire w;
    // The two durations differ, so reading 600 in place of 30 would show.
    w.answer("POST", "/auth/otp", 200,
             data(R"({"email":"ada@example.com","expiresInSeconds":600,"resendAfterSeconds":30})"));
    w.answer("POST", "/auth/oauth/google", 200,
             data(R"({"authorizationUrl":"https://accounts.example/auth?x=1","state":"st_1"})"));
    w.answer("POST", "/auth/oauth/apple", 503, kProblem, "application/problem+json");

    Operations::RequestOtp::Input otp;
    otp.body.json.email = QStringLiteral("ada@example.com");
    otp.body.json.purpose = Schemas::RequestOtpPayload::PurposePayload::signIn;
    EXPECT_EQ(await(w.client.requestOtp(otp)).ok().body.json.data.resendAfterSeconds, 30);
    EXPECT_EQ(w.lastRequest().json().object(),
              (QJsonObject{{"email", "ada@example.com"}, {"purpose", "sign_in"}}));

    Operations::StartGoogleSignIn::Input google;
    google.body.json.redirectUri = QStringLiteral("http://127.0.0.1:5000/cb");
    EXPECT_EQ(await(w.client.startGoogleSignIn(google)).ok().body.json.data.state, QStringLiteral("st_1"));
    EXPECT_EQ(w.lastRequest().json().object(), (QJsonObject{{"redirectUri", "http://127.0.0.1:5000/cb"}}));

    // The 503 is one of this operation's own cases; any other case would make the accessor throw.
    EXPECT_NO_THROW(await(w.client.startAppleWebSignIn({})).serviceUnavailable());
}

TEST(AuthOperationWire, BeginPasskeyAssertionPassesTheOptionsOnUnchanged) {
    Wire w;
    // Nested arrays, a number and a null inside an object are included because a lossy conversion
    // could drop or change them.
    const QByteArray options =
        R"({"allowCredentials":[{"id":"Y3JlZA","type":"public-key"}],"challenge":"Y2g","timeout":60000,
            "extensions":{"appid":null}})";
    w.answer("POST", "/auth/mfa/passkey-options", 200, data(options));

    const auto output = await(w.client.beginPasskeyAssertion({}));

    // The options are kept as a free-form object and compared with the parsed original, so member
    // order and white space do not count but each value does.
    EXPECT_EQ(output.ok().body.json.data.additionalProperties, QJsonDocument::fromJson(options).object());
    EXPECT_EQ(w.lastRequest().json().object(), QJsonObject{});
}
