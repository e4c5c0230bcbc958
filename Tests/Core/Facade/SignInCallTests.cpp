// Sign-in, second factor and step-up calls against a local server.

#include "FacadeAccount.h"

#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <QUuid>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

// Googletest builds a new fixture for each test, so scripted answers, recorded requests and the
// stored session never pass from one test to the next. A test scripts the server first, then
// awaits a call on the account's api, then looks at three places: the returned value, the session
// with its secrets, and the request the server recorded.
class SignInCalls : public ::testing::Test {
protected:
    // The random suffix gives each fixture a string of its own, so nothing kept under that string
    // can be found again by another test. Id128 writes the UUID as 32 hex digits without braces or
    // hyphens.
    Account a{StoreKind::memory,
              QStringLiteral("com.hollin.corvanevpn.test-") + QUuid::createUuid().toString(QUuid::Id128)};

    // Wraps the given object in the "data" envelope, so callers pass only the inner part. Problem
    // answers have another shape and are scripted on the server directly.
    void answer(const QByteArray& method, const char* path, int status, const QJsonObject& data) {
        a.server.on(method, QString::fromLatin1(path),
                    ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", data}})));
    }
    // Gives the body of the latest matching request, so a test that calls the same path twice must
    // check the first body before it makes the second call. An empty object comes back both when
    // no request was recorded and when the body holds no JSON object; where that difference
    // matters, check the number of requests.
    QJsonObject sent(const QByteArray& method, const char* path) const {
        const auto requests = a.server.requests(method, QString::fromLatin1(path));
        return requests.isEmpty() ? QJsonObject() : requests.last().json().object();
    }
    // The shared builder returns a complete document with its own envelope. The inner object is
    // taken out here because the tests nest it under "session" and answer() adds the envelope
    // again. Passing nullopt gives a session that lacks a refresh token.
    static QJsonObject session(std::optional<QString> refresh) {
        return sessionDocument(QStringLiteral("access-new"), refresh, kNow).object()["data"].toObject();
    }
};

// Builds the expected value for errorOf comparisons. Type, title and status all take part, so a
// changed wording in the facade fails these tests too.
APIProblem problem(const char* type, const char* title, qint64 status) {
    return APIProblem(QString::fromLatin1(type), QString::fromLatin1(title), status);
}

} // namespace

// The session is inspected straight after await returns, with nothing in between that could let a
// late write finish. A facade that returned first and stored afterwards would fail here.
TEST_F(SignInCalls, AnAuthenticatedAnswerStoresTheSessionBeforeReturning) {
    answer("POST", "/v1/auth/verify", 200,
           {{"status", "authenticated"},
            {"isNewUser", true},
            {"session", session(QStringLiteral("refresh-new"))}});

    // The last argument decides the intent in the body: true is sent as "sign_in_or_up", while
    // false is sent as "sign_in", as the Google test below shows.
    const SignInStep step =
        await(a.api->verifyOtp(QStringLiteral("ada@example.com"), QStringLiteral("123456"), true));

    // This has to be an ASSERT, because the next lines dereference the signed-in step and would
    // read an empty value if the test went on.
    ASSERT_TRUE(step.asSignedIn());
    EXPECT_TRUE(step.asSignedIn()->isNewUser);
    EXPECT_EQ(step.asSignedIn()->user.email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(a.session->accessToken()->value, QStringLiteral("access-new"));
    EXPECT_EQ(a.secrets->readString(Secret::refreshToken), QStringLiteral("refresh-new"));
    // Comparing the whole object also catches a field too many, which checks of single keys would
    // miss.
    EXPECT_EQ(sent("POST", "/v1/auth/verify"), QJsonObject({{"client", "native"},
                                                            {"code", "123456"},
                                                            {"deviceName", "Test computer"},
                                                            {"email", "ada@example.com"},
                                                            {"intent", "sign_in_or_up"}}));
}

// A demand for a second factor arrives with status 200 and is a normal result, not an error. The
// caller gets the challenge token it needs for the following verification call.
TEST_F(SignInCalls, ASecondFactorStepKeepsTheServersMethodsAndStoresNothing) {
    answer("POST", "/v1/auth/oauth/google/callback", 200,
           {{"status", "mfa_required"},
            {"challengeToken", "ch-1"},
            {"expiresAt", isoDate(kNow)},
            {"methods", QJsonArray{"email_otp", "totp", "email_otp"}}});

    const SignInStep step =
        await(a.api->completeGoogleSignIn(QStringLiteral("c"), QStringLiteral("s"), false));

    // The repeated email_otp is deliberate: the list must come through with its order and its
    // duplicate, so collecting the methods in a set or sorting them would fail.
    EXPECT_EQ(step, SignInStep::secondFactor(QStringLiteral("ch-1"),
                                             {SecondFactorMethod::emailOtp, SecondFactorMethod::totp,
                                              SecondFactorMethod::emailOtp}));
    // Only a completed sign-in may store tokens. At this point the account must look exactly as it
    // did before the call.
    EXPECT_FALSE(a.session->accessToken());
    EXPECT_EQ(sent("POST", "/v1/auth/oauth/google/callback")["intent"], "sign_in");
}

TEST_F(SignInCalls, ASessionWithoutRefreshTokenIsRefusedAndNothingIsKept) {
    answer("POST", "/v1/auth/apple", 200,
           {{"status", "authenticated"}, {"isNewUser", false}, {"session", session(std::nullopt)}});
    // This second facade works on the same session object, so the checks on a.session below also
    // see what it does. Without a device name the key is left out of the body, not sent as an
    // empty string.
    auto facade = std::make_unique<CorvaneVPNAPI>(a.baseURL, a.session); // no device name

    // The server answered 200, so this problem with status 500 is made by the client. An access
    // token without a refresh token is not enough for a sign-in.
    EXPECT_EQ(errorOf<APIProblem>(facade->completeAppleSignIn(QStringLiteral("id"), QStringLiteral("code"),
                                                              QStringLiteral("nonce"), true)),
              problem("unexpected_response", "Sign-in returned no session to keep", 500));
    // The answer did contain an access token. Keeping it would leave a half-made session, so it
    // has to be dropped together with the failed sign-in.
    EXPECT_FALSE(a.session->accessToken());
    EXPECT_FALSE(a.session->isSignedIn());
    const QJsonObject body = sent("POST", "/v1/auth/apple");
    EXPECT_FALSE(body.contains("deviceName"));
    EXPECT_FALSE(body.contains("redirectUri"));
}

TEST_F(SignInCalls, AWebSignInStartNeedsAnAddress) {
    answer("POST", "/v1/auth/oauth/google", 200,
           {{"authorizationUrl", "https://accounts.example/auth?x=1"}, {"state", "st"}});
    // The state is present and the address is an empty string, so the test shows that an empty
    // address is refused even though the key exists and the answer is a 200.
    answer("POST", "/v1/auth/oauth/apple", 200, {{"authorizationUrl", ""}, {"state", "st"}});

    // The address and the state come back together, and the state is handed over unchanged from
    // the answer.
    const auto [url, state] =
        await(a.api->startGoogleSignIn(QUrl(QStringLiteral("corvanevpn://auth/google"))));
    EXPECT_EQ(url, QUrl(QStringLiteral("https://accounts.example/auth?x=1")));
    EXPECT_EQ(state, QStringLiteral("st"));
    EXPECT_EQ(sent("POST", "/v1/auth/oauth/google"),
              QJsonObject({{"redirectUri", "corvanevpn://auth/google"}}));
    EXPECT_EQ(
        errorOf<APIProblem>(a.api->startAppleWebSignIn(QUrl(QStringLiteral("corvanevpn://auth/apple")))),
        problem("unexpected_response", "Sign in with Apple returned no address", 500));
}

TEST_F(SignInCalls, LogoutRevokesTheRefreshTokenThatIsCurrentWhenItGoesOut) {
    a.signIn(QStringLiteral("refresh-1"), 30); // due for a refresh, which rotates the token
    // The refresh must be finished before the logout body is written. The pair access-1 and
    // refresh-1 becomes access-2 and refresh-2, and only then is the logout sent with the new
    // values.
    a.answerRefresh(QStringLiteral("access-2"), QStringLiteral("refresh-2"));
    a.server.on("POST", QStringLiteral("/v1/auth/logout"), ScriptedResponse{204, {}, {}, {}});

    await(a.api->logout());

    const auto sends = a.server.requests("POST", QStringLiteral("/v1/auth/logout"));
    ASSERT_EQ(sends.size(), 1);
    // A body with refresh-1 would name a token that the rotation has already replaced, and
    // refresh-2 would stay valid on the service after the user signed out.
    EXPECT_EQ(sends[0].json().object(), QJsonObject({{"refreshToken", "refresh-2"}}));
    EXPECT_EQ(sends[0].header("Authorization"), "Bearer access-2");
    EXPECT_FALSE(a.session->accessToken());
    EXPECT_FALSE(a.secrets->read(Secret::refreshToken));
}

TEST_F(SignInCalls, LogoutRevokesTheTokenThatARefreshOnTheWayIssued) {
    // The access token is refused: the refresh it causes rotates the refresh token after the
    // logout body was written, so the replacement is revoked as well.
    a.signIn(QStringLiteral("refresh-1"), 3600);
    a.answerRefresh(QStringLiteral("access-2"), QStringLiteral("refresh-2"));
    // The first logout is refused and the next one accepted. The refusal is what sets off the
    // refresh, since 3600 seconds of validity give no reason to refresh beforehand.
    a.server.sequence("POST", QStringLiteral("/v1/auth/logout"),
                      {ScriptedResponse::problem(401, "unauthorized"), ScriptedResponse{204, {}, {}, {}}});

    await(a.api->logout());

    const auto sends = a.server.requests("POST", QStringLiteral("/v1/auth/logout"));
    // Three sends are expected: the refused one with access-1, its repeat with the body already
    // written for refresh-1, and one more for refresh-2, which the refresh issued in between.
    ASSERT_EQ(sends.size(), 3);
    EXPECT_EQ(sends[0].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(sends[1].json().object(), QJsonObject({{"refreshToken", "refresh-1"}}));
    EXPECT_EQ(sends[2].json().object(), QJsonObject({{"refreshToken", "refresh-2"}}));
    EXPECT_EQ(sends[2].header("Authorization"), "Bearer access-2");
    // One refresh is enough for the whole logout. A second one would rotate the token again and
    // leave yet another one to revoke.
    EXPECT_EQ(a.refreshRequests().size(), 1);
    EXPECT_FALSE(a.session->isSignedIn());
    EXPECT_FALSE(a.secrets->read(Secret::refreshToken));
}

TEST_F(SignInCalls, RefreshAndGetMeRefreshesFirstAndStopsWhenTheRefreshFails) {
    a.signIn(QStringLiteral("refresh-1"), 3600); // still valid: refreshed all the same
    // This refresh answer brings a new access token and no replacement for the refresh token,
    // which must not count as a failure.
    a.answerRefresh(QStringLiteral("access-2"), std::nullopt);
    a.server.on("GET", QStringLiteral("/v1/me"), dataResponse(200, userJson()));

    EXPECT_EQ(await(a.api->refreshAndGetMe()).email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(a.refreshRequests().size(), 1);
    EXPECT_EQ(onlyRequest(a, "GET", QStringLiteral("/v1/me")).header("Authorization"), "Bearer access-2");

    // Registering the path again replaces the earlier answer, so the next refresh is refused.
    a.server.on("POST", QStringLiteral("/v1/auth/refresh"), ScriptedResponse::problem(401, "unauthorized"));
    EXPECT_EQ(errorOf<SessionError>(a.api->refreshAndGetMe()), SessionError::signedOut());
    // The count is still the one from the successful call above, so the failed refresh ended the
    // call before the profile was requested.
    EXPECT_EQ(a.server.requests("GET", QStringLiteral("/v1/me")).size(), 1);
}

TEST_F(SignInCalls, LogoutSignsOutWhateverTheServiceAnswers) {
    a.server.on("POST", QStringLiteral("/v1/auth/logout"), ScriptedResponse::problem(500, "server_error"));
    // Stores an access token without a refresh token. Logout then has nothing to name in its body,
    // yet it still sends the request, with an empty body.
    corvane::test::await(a.session->store({QStringLiteral("access-1"), kNow.addSecs(3600)}, std::nullopt));
    await(a.api->logout());
    ASSERT_EQ(a.server.requests("POST", QStringLiteral("/v1/auth/logout")).size(), 1);
    EXPECT_TRUE(a.server.requests("POST", QStringLiteral("/v1/auth/logout"))[0].body.isEmpty());

    a.signIn(QStringLiteral("refresh-1"), 3600);
    // Port 1 on the loopback address normally has no listener, so the connection fails instead of
    // bringing an HTTP answer. The facade shares a.session, which is how the local sign-out can be
    // checked below.
    auto unreachable =
        std::make_unique<CorvaneVPNAPI>(QUrl(QStringLiteral("http://127.0.0.1:1/v1")), a.session);
    // Neither the 500 above nor the failed connection may surface as an exception, because await
    // would pass it on and fail the test. The local session is cleared in both cases.
    await(unreachable->logout());
    EXPECT_FALSE(a.session->accessToken());
    EXPECT_FALSE(a.session->isSignedIn());
}

TEST_F(SignInCalls, SecondFactorBodiesFollowTheirPurpose) {
    a.signIn(QStringLiteral("refresh-1"), 3600);
    // This one answer serves the three calls below. It fits a step-up and does not fit a sign-in,
    // which makes the third call fail.
    answer("POST", "/v1/auth/mfa/verify", 200,
           {{"status", "step_up_granted"}, {"validUntil", isoDate(kNow)}});

    await(a.api->verifyStepUp(SecondFactorMethod::recoveryCode, QStringLiteral("rc-1")));
    ASSERT_TRUE(a.session->accessToken());
    // A step-up relies on the session that is already there, so its body has neither a challenge
    // token nor a device name. The sign-in body further down carries both.
    EXPECT_EQ(
        sent("POST", "/v1/auth/mfa/verify"),
        QJsonObject(
            {{"client", "native"}, {"code", "rc-1"}, {"method", "recovery_code"}, {"purpose", "step_up"}}));

    // The members are raw bytes and go out as unpadded base64url: the two bytes "id" become "aWQ".
    // The same identifier must appear as credentialId and again as rawId inside the assertion.
    await(a.api->verifyStepUpPasskey({"id", "c", "a", "s", std::nullopt}));
    const QJsonObject passkeyBody = sent("POST", "/v1/auth/mfa/verify");
    ASSERT_TRUE(a.session->accessToken());
    EXPECT_EQ(passkeyBody["credentialId"], "aWQ");
    EXPECT_EQ(passkeyBody["assertion"]["rawId"], "aWQ");
    EXPECT_EQ(passkeyBody["method"], "passkey");
    EXPECT_FALSE(passkeyBody.contains("deviceName") || passkeyBody.contains("challengeToken") ||
                 passkeyBody.contains("code"));

    // A grant where a sign-in was asked for leaves the stored session as it was.
    EXPECT_EQ(errorOf<APIProblem>(a.api->verifySecondFactor(
                  QStringLiteral("ch-1"), SecondFactorMethod::passkey, QStringLiteral("000"))),
              problem("unexpected_response", "Sign-in did not complete", 500));
    EXPECT_EQ(sent("POST", "/v1/auth/mfa/verify"), QJsonObject({{"challengeToken", "ch-1"},
                                                                {"client", "native"},
                                                                {"code", "000"},
                                                                {"deviceName", "Test computer"},
                                                                {"method", "passkey"},
                                                                {"purpose", "sign_in"}}));
    // Every call of the session carried the kept token, which is still there.
    for (const auto& request : a.server.requests("POST", QStringLiteral("/v1/auth/mfa/verify")))
        EXPECT_EQ(request.header("Authorization"), "Bearer access-1");
    EXPECT_EQ(a.session->accessToken()->value, QStringLiteral("access-1"));
}

TEST_F(SignInCalls, SignInVerificationKeepsTheSessionAndStepUpDiscardsIt) {
    answer("POST", "/v1/auth/mfa/verify", 200,
           {{"status", "authenticated"}, {"session", session(QStringLiteral("refresh-new"))}});

    // The server answers a step-up with a complete session. The call has to fail and must not
    // adopt those tokens, or a confirmation step could silently replace the session.
    EXPECT_EQ(errorOf<APIProblem>(a.api->verifyStepUp(SecondFactorMethod::totp, QStringLiteral("1"))),
              problem("unexpected_response", "Step-up did not complete", 500));
    EXPECT_FALSE(a.session->accessToken());

    // The very same answer is right for this purpose, so the tokens are stored and the user is
    // returned directly, without a sign-in step around it.
    const User user = await(
        a.api->verifySecondFactorPasskey(QStringLiteral("ch-1"), {"id", "c", "a", "s", QByteArray("h")}));
    EXPECT_EQ(user.id, QStringLiteral("u-1"));
    EXPECT_EQ(a.secrets->readString(Secret::refreshToken), QStringLiteral("refresh-new"));
    EXPECT_EQ(sent("POST", "/v1/auth/mfa/verify")["challengeToken"], "ch-1");
}

TEST_F(SignInCalls, AStepUpByPasskeyCodeIsRefusedBeforeSending) {
    // A passkey gives an assertion, not a typed code, so this combination is turned down locally
    // with status 400. The sign-in call above does send passkey together with a code.
    EXPECT_EQ(errorOf<APIProblem>(a.api->verifyStepUp(SecondFactorMethod::passkey, QStringLiteral("1"))),
              problem("validation_error", "Unsupported step-up method", 400));
    // Without arguments, requests() covers every method and path, so this shows that nothing at
    // all was sent.
    EXPECT_TRUE(a.server.requests().isEmpty());
}

TEST_F(SignInCalls, CodesAndPasskeyOptionsAreAskedFor) {
    answer("POST", "/v1/auth/otp", 200,
           {{"email", "a***@example.com"}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 30}});
    answer("POST", "/v1/auth/mfa/passkey-options", 200,
           {{"publicKey", QJsonObject{{"challenge", "YWI"}, {"rpId", "corvanevpn.com"}}}});

    EXPECT_EQ(
        await(a.api->requestStepUpOtp()),
        (CodeSent{QStringLiteral("a***@example.com"), std::chrono::seconds(600), std::chrono::seconds(30)}));
    // A step-up code request names no address, while the sign-in request below has to, since
    // nobody is signed in yet. This check must come before the second call, because sent() only
    // sees the latest body.
    EXPECT_EQ(sent("POST", "/v1/auth/otp"), QJsonObject({{"purpose", "step_up"}}));
    await(a.api->requestOtp(QStringLiteral("ada@example.com")));
    EXPECT_EQ(sent("POST", "/v1/auth/otp"),
              QJsonObject({{"email", "ada@example.com"}, {"purpose", "sign_in"}}));

    // The challenge is decoded from base64url, so "YWI" becomes the two bytes "ab". The answer
    // lists no credentials, and the last member is expected to be empty.
    EXPECT_EQ(await(a.api->beginPasskeyAssertion(std::nullopt)),
              (PasskeyRequest{QStringLiteral("corvanevpn.com"), "ab", {}}));
    EXPECT_EQ(sent("POST", "/v1/auth/mfa/passkey-options"), QJsonObject());
}
