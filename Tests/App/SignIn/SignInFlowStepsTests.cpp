// The second-factor, passkey, provider and name steps of the sign-in flow, end to end.

#include "SignInService.h"

#include "SignIn/AuthErrorCopy.h"
#include "SignIn/AuthorizationError.h"

using namespace corvane;
using namespace corvane::signintest;
using Method = SecondFactorMethod;
using Provider = SignInFlow::Provider;

namespace {

using SignInFlowSteps = SignInService;

// The answer to a second factor that completes the sign-in.
QJsonObject signInCompleted() {
    // The session object is the same as in an ordinary sign-in; only the wrapping differs, with a
    // status beside it.
    const QJsonObject answer =
        signedInJson(QStringLiteral("ada@example.com"), QStringLiteral("access-2fa"), false);
    return {{"status", "authenticated"}, {"session", answer.value("session")}};
}

// What the sign-in view hands over for Google: the facade's completion, no names.
QCoro::Task<SignInFlow::ProviderResult> googleSignIn(const CorvaneVPNAPI& api,
                                                     platform::http::CancellationToken cancellation) {
    QCoro::Task<SignInStep> completing =
        api.completeGoogleSignIn(QStringLiteral("g-code"), QStringLiteral("g-state"), true, cancellation);
    SignInStep step = co_await std::move(completing);
    co_return SignInFlow::ProviderResult{std::move(step), std::nullopt, std::nullopt};
}

// For Apple: the facade's completion with the names Apple gave, if any.
QCoro::Task<SignInFlow::ProviderResult> appleSignIn(const CorvaneVPNAPI& api, std::optional<QString> given,
                                                    std::optional<QString> family,
                                                    platform::http::CancellationToken cancellation) {
    QCoro::Task<SignInStep> completing =
        api.completeAppleWebSignIn(QStringLiteral("a-state"), true, cancellation);
    SignInStep step = co_await std::move(completing);
    // The names travel next to the step and are handed over only once the facade's call has
    // succeeded; if it throws, the flow gets neither.
    co_return SignInFlow::ProviderResult{std::move(step), std::move(given), std::move(family)};
}

} // namespace

TEST_F(SignInFlowSteps, AnAuthenticatorCodeIsSentTrimmedWithTheChallengeAndSignsIn) {
    // Two usable methods mean that none is chosen on arrival, which the first check relies on.
    reachTwoFactorStep({"totp", "recovery_code"});
    answer(kMfaVerify, signInCompleted());

    flow.setSecondCode(QStringLiteral("123456"));
    flow.verifySecondFactor(); // no method chosen: the list is showing
    EXPECT_FALSE(flow.busy());

    flow.choose(Method::totp);
    EXPECT_EQ(flow.secondCode(), QString()) << "choosing starts a fresh code";
    // A code of nothing but spaces counts as empty, so no request is made.
    flow.setSecondCode(QStringLiteral("   "));
    flow.verifySecondFactor();
    EXPECT_FALSE(flow.busy());

    // Only the ends are trimmed: the space between 123 and 456 stays and reaches the service.
    flow.setSecondCode(QStringLiteral(" 123 456\n"));
    flow.verifySecondFactor();
    settle();

    EXPECT_EQ(lastBody("POST", kMfaVerify), QJsonObject({{"challengeToken", "ch-1"},
                                                         {"client", "native"},
                                                         {"code", "123 456"},
                                                         {"deviceName", "Test computer"},
                                                         {"method", "totp"},
                                                         {"purpose", "sign_in"}}));
    EXPECT_EQ(flow.step(), Step::done);
    // The earlier attempts were stopped inside the flow, so the session is started exactly once.
    EXPECT_EQ(host.sessionsStarted, 1);
    EXPECT_EQ(session->accessToken()->value, QStringLiteral("access-2fa"));
}

// The same invalid_code answer is worded by the method in use: a recovery code gets a reminder
// that each works once, an authenticator code a plain request to try again. In both cases the step
// stays.
TEST_F(SignInFlowSteps, ARefusedSecondFactorCodeIsEmptiedAndWordedForItsMethod) {
    reachTwoFactorStep({"totp", "recovery_code"});
    server.on("POST", kMfaVerify,
              problemResponse(400, QStringLiteral("invalid_code"), QStringLiteral("Nope")));

    flow.choose(Method::recoveryCode);
    flow.setSecondCode(QStringLiteral("abcd-efgh"));
    flow.verifySecondFactor();
    settle();
    EXPECT_EQ(flow.step(), Step::twoFactor);
    EXPECT_EQ(flow.secondCode(), QString());
    EXPECT_EQ(flow.error(),
              QStringLiteral("That recovery code didn't work. Check it and try again; each one works once."));
    // The wire name of Method::recoveryCode has an underscore, as in the service's offer.
    EXPECT_EQ(lastBody("POST", kMfaVerify)["method"], "recovery_code");

    // The refused method is not binding: another can be chosen within the same challenge.
    flow.choose(Method::totp);
    EXPECT_FALSE(flow.error()) << "another method starts without the last error";
    flow.setSecondCode(QStringLiteral("000000"));
    flow.verifySecondFactor();
    settle();
    EXPECT_EQ(flow.error(), QStringLiteral("That code isn't right. Try again."));
    EXPECT_EQ(host.sessionsStarted, 0);
}

// usePasskey runs three stages in order: it fetches the options for the challenge, hands them to
// the prompt, and sends the resulting assertion for verification. The challenge token goes with
// both requests and ties them to the same sign-in.
TEST_F(SignInFlowSteps, APasskeyAnswersTheServicesRequestAndSignsIn) {
    reachTwoFactorStep({"totp", "passkey"});
    // The challenge and the credential ids come as base64url text and must reach the prompt as raw
    // bytes: YWI as ab, Y3JlZA as cred.
    answer(kPasskeyOptions,
           {{"publicKey", QJsonObject{{"challenge", "YWI"},
                                      {"rpId", "corvanevpn.com"},
                                      {"allowCredentials",
                                       QJsonArray{QJsonObject{{"id", "Y3JlZA"}, {"type", "public-key"}}}}}}});
    answer(kMfaVerify, signInCompleted());
    // Unlike verifySecondFactor, which does nothing until a method is chosen, usePasskey works
    // straight from the list.
    ASSERT_FALSE(flow.method()) << "a passkey works with no method chosen";

    flow.usePasskey();
    settle();

    ASSERT_EQ(passkeys.state->requests.size(), 1);
    EXPECT_EQ(passkeys.state->requests[0],
              (PasskeyRequest{QStringLiteral("corvanevpn.com"), QByteArray("ab"), {QByteArray("cred")}}));
    EXPECT_EQ(lastBody("POST", kPasskeyOptions), QJsonObject({{"challengeToken", "ch-1"}}));
    // The fields are checked one by one because the body also carries what the passkey produced.
    const QJsonObject verified = lastBody("POST", kMfaVerify);
    EXPECT_EQ(verified["challengeToken"], "ch-1");
    EXPECT_EQ(verified["method"], "passkey");
    EXPECT_EQ(verified["purpose"], "sign_in");
    EXPECT_EQ(verified["credentialId"], "Y3BfQCRabFtkqK2t"); // "credential-1", base64url
    EXPECT_EQ(flow.step(), Step::done);
    EXPECT_EQ(host.sessionsStarted, 1);
}

TEST_F(SignInFlowSteps, ADismissedPasskeyPromptShowsNothingAndAFailedOneOffersTheOtherMethods) {
    reachTwoFactorStep({"totp", "passkey"});
    // The options leave out allowCredentials; the prompt is still reached, as the failures below
    // come from it.
    answer(kPasskeyOptions, {{"publicKey", QJsonObject{{"challenge", "YWI"}, {"rpId", "corvanevpn.com"}}}});

    struct Case {
        AuthorizationError::Code code;
        std::optional<QString> text;
    };
    // Dismissing the prompt is the person's own choice and gives no error, while a real failure
    // points to the other methods. Both leave the flow idle on the step, so the loop can go again
    // without a restart.
    for (const Case& c :
         {Case{AuthorizationError::Code::canceled, std::nullopt},
          Case{AuthorizationError::Code::failed,
               QStringLiteral("Your passkey couldn't be used. Try again, or choose another method.")}}) {
        passkeys.state->failure = std::make_exception_ptr(AuthorizationError(c.code));
        flow.usePasskey();
        settle();
        EXPECT_EQ(flow.step(), Step::twoFactor);
        EXPECT_EQ(flow.error(), c.text);
    }
    // Without an assertion there is nothing to verify, so neither case got as far as the second
    // request.
    EXPECT_TRUE(server.requests("POST", kMfaVerify).isEmpty());

    // The service refusing the assertion is worded like any second-factor failure.
    passkeys.state->failure = nullptr;
    server.on("POST", kMfaVerify,
              problemResponse(429, QStringLiteral("too_many_attempts"), QStringLiteral("Slow")));
    flow.choose(Method::passkey);
    flow.usePasskey();
    settle();
    // The wording belongs to the second factor: at the email step, a 429 tells the person to wait
    // a minute instead.
    EXPECT_EQ(flow.error(), QStringLiteral("Too many tries. Wait a few minutes, then try again."));
}

// The names a provider gives are merged into the fields one at a time: Ada replaces the empty
// first name, and the missing family name leaves the typed Byron alone.
TEST_F(SignInFlowSteps, AProviderSignInOfANewAccountFillsTheNamesItGave) {
    flow.setLastName(QStringLiteral("Byron"));
    // The last argument, true, marks a new account, which sends the flow to the name step.
    answer(kAppleCallback,
           signedInJson(QStringLiteral("ada@example.com"), QStringLiteral("access-apple"), true));
    // Holding the answer keeps Apple's sign-in running while a second provider is tried.
    server.hold("POST", kAppleCallback);

    flow.signIn(Provider::apple, [this](platform::http::CancellationToken cancellation) {
        return appleSignIn(api, QStringLiteral("Ada"), std::nullopt, cancellation);
    });
    EXPECT_EQ(flow.waitingFor(), Provider::apple);
    EXPECT_TRUE(flow.busy());
    flow.signIn(Provider::google, [this](platform::http::CancellationToken cancellation) {
        return googleSignIn(api, cancellation);
    }); // busy: ignored
    EXPECT_EQ(flow.waitingFor(), Provider::apple);
    awaitRequest("POST", kAppleCallback);
    server.release("POST", kAppleCallback);
    settle();

    // The ignored signIn never ran its function, so the service saw no Google request.
    EXPECT_TRUE(server.requests("POST", kGoogleCallback).isEmpty());
    EXPECT_EQ(lastBody("POST", kAppleCallback)["intent"], "sign_in_or_up");
    EXPECT_FALSE(flow.waitingFor());
    EXPECT_EQ(flow.step(), Step::name);
    EXPECT_EQ(flow.firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(flow.lastName(), QStringLiteral("Byron")) << "a name the provider didn't give stays";
    // One given and one typed name together are enough; nothing more has to be filled in.
    EXPECT_TRUE(flow.canSubmitName());
    EXPECT_EQ(host.sessionsStarted, 0);
}

TEST_F(SignInFlowSteps, AProviderSignInCanAskForASecondFactorOrSignIn) {
    // Passkey is the one method offered, so the step opens with it chosen.
    answer(kGoogleCallback, challengeJson(QStringLiteral("ch-g"), {"passkey"}));
    flow.signIn(Provider::google, [this](platform::http::CancellationToken cancellation) {
        return googleSignIn(api, cancellation);
    });
    settle();
    EXPECT_EQ(flow.step(), Step::twoFactor);
    EXPECT_EQ(flow.method(), Method::passkey);
    EXPECT_EQ(flow.firstName(), QString());

    // The challenge left the flow at the second-factor step; restart brings it back to where a
    // provider sign-in begins.
    flow.restart();
    answer(kGoogleCallback,
           signedInJson(QStringLiteral("ada@example.com"), QStringLiteral("access-g"), false));
    flow.signIn(Provider::google, [this](platform::http::CancellationToken cancellation) {
        return googleSignIn(api, cancellation);
    });
    settle();
    EXPECT_EQ(flow.step(), Step::done);
    // The count of one also covers the first half: a sign-in that stopped at the challenge started
    // no session.
    EXPECT_EQ(host.sessionsStarted, 1);
}

TEST_F(SignInFlowSteps, AProviderRefusalShowsTheServicesTitleUnlessTheServiceFailed) {
    struct Case {
        ScriptedResponse answer;
        QString text;
    };
    // A refusal with a 4xx status shows its title, even for 429, which the email step words
    // itself. A 5xx title such as "Upstream" says nothing useful to the person and gives way to
    // the general message.
    const QList<Case> cases = {
        {problemResponse(409, QStringLiteral("email_taken"),
                         QStringLiteral("That address signs in with email")),
         QStringLiteral("That address signs in with email")},
        {problemResponse(429, QStringLiteral("rate_limited"), QStringLiteral("Slow down")),
         QStringLiteral("Slow down")},
        {problemResponse(502, QStringLiteral("bad_gateway"), QStringLiteral("Upstream")),
         AuthErrorCopy::serverMessage},
    };
    // Each refusal has to end the wait, or the next signIn would be ignored and the case would
    // check the previous error.
    for (const Case& c : cases) {
        server.on("POST", kGoogleCallback, c.answer);
        flow.signIn(Provider::google, [this](platform::http::CancellationToken cancellation) {
            return googleSignIn(api, cancellation);
        });
        settle();
        EXPECT_EQ(flow.step(), Step::email);
        EXPECT_EQ(flow.error(), c.text);
        EXPECT_FALSE(flow.waitingFor());
    }
}

TEST_F(SignInFlowSteps, TheNameIsSavedTrimmedAndTheSessionStarts) {
    reachNameStep();
    server.on("PATCH", kMe,
              dataResponse(userJson(QStringLiteral("ada@example.com"), QStringLiteral("Ada Lovelace"))));

    flow.setFirstName(QStringLiteral("A"));
    // Spaces and a line break trim to nothing, and one name alone is not enough to submit.
    flow.setLastName(QStringLiteral("  \n"));
    EXPECT_FALSE(flow.canSubmitName());
    flow.submitName();
    EXPECT_FALSE(flow.busy());

    // Each part is trimmed before the two are joined by a single space, giving "Ada Lovelace".
    flow.setFirstName(QStringLiteral("  Ada "));
    flow.setLastName(QStringLiteral("Lovelace\n"));
    flow.setInviteCode(QStringLiteral("   ")); // blank: nothing to claim
    flow.submitName();
    settle();

    EXPECT_EQ(lastBody("PATCH", kMe), QJsonObject({{"name", "Ada Lovelace"}}));
    // The host receives the user from the service's answer to the PATCH, so the model has the
    // saved name when the session starts.
    ASSERT_EQ(host.users.size(), 1);
    EXPECT_EQ(host.users[0].name, QStringLiteral("Ada Lovelace"));
    EXPECT_TRUE(server.requests("POST", kClaim).isEmpty());
    EXPECT_TRUE(flow.isNewUser());
    EXPECT_EQ(flow.step(), Step::done);
    EXPECT_EQ(host.sessionsStarted, 1);
}

TEST_F(SignInFlowSteps, AnInviteCodeIsClaimedAfterTheNameAndItsRewardKept) {
    reachNameStep();
    server.on("PATCH", kMe,
              dataResponse(userJson(QStringLiteral("ada@example.com"), QStringLiteral("Ada L"))));
    // 5 GiB, or 5 times 1,073,741,824 bytes: more than 32 bits can hold, so the reward has to stay
    // a 64-bit number all the way.
    answer(kClaim, {{"rewardBytes", 5'368'709'120LL}});
    flow.setFirstName(QStringLiteral("Ada"));
    flow.setLastName(QStringLiteral("L"));
    flow.setInviteCode(QStringLiteral(" FRIEND1 "));

    flow.submitName();
    settle();

    // The flow passes the code to the host as typed; the spaces are cut on the way from there to
    // the service.
    EXPECT_EQ(host.claimedCodes, QStringList{QStringLiteral(" FRIEND1 ")});
    EXPECT_EQ(lastBody("POST", kClaim), QJsonObject({{"code", "FRIEND1"}}));
    EXPECT_EQ(flow.inviteReward(), 5'368'709'120LL);
    EXPECT_TRUE(flow.isNewUser());
    EXPECT_EQ(flow.step(), Step::done);
    EXPECT_EQ(host.sessionsStarted, 1);
}

// The two requests of submitName fail in turn. When the name is refused, no user reaches the host;
// when the claim fails, the name is already saved, yet the step stays and no session starts.
TEST_F(SignInFlowSteps, FailuresAtTheNameStepKeepIt) {
    reachNameStep();
    flow.setFirstName(QStringLiteral("Ada"));
    flow.setLastName(QStringLiteral("Lovelace"));

    // The problem names no field, and its title is not shown: the flow has its own wording for a
    // refused name.
    server.on("PATCH", kMe,
              problemResponse(422, QStringLiteral("validation_error"), QStringLiteral("Too long")));
    flow.submitName();
    settle();
    EXPECT_EQ(flow.error(), QStringLiteral("Enter your first and last name, up to 120 letters in all."));
    EXPECT_TRUE(host.users.isEmpty());

    // A claim the service fails on is its fault, not the code's: worded as such, the step kept.
    server.on("PATCH", kMe,
              dataResponse(userJson(QStringLiteral("ada@example.com"), QStringLiteral("Ada Lovelace"))));
    server.on("POST", kClaim, problemResponse(500, QStringLiteral("internal"), QStringLiteral("Oops")));
    flow.setInviteCode(QStringLiteral("FRIEND1"));
    flow.submitName();
    settle();
    // Unlike a refused code, whose title or field message is shown, a 500 gets the general
    // message.
    EXPECT_EQ(flow.error(), AuthErrorCopy::serverMessage);
    EXPECT_EQ(flow.step(), Step::name);
    EXPECT_FALSE(flow.isNewUser());
    EXPECT_EQ(host.sessionsStarted, 0);
}
