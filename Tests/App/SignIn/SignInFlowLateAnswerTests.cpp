// Answers that arrive after the person moved on: work that a restart or newer work replaced is
// dropped whole, and a refused invite code does not hold the name step.

#include "SignInService.h"

using namespace corvane;
using namespace corvane::signintest;
using Provider = SignInFlow::Provider;

namespace {

using SignInFlowLateAnswers = SignInService;

// The cancellation token goes on to the facade, so the flow's cancel or restart can reach the
// exchange under way.
QCoro::Task<SignInFlow::ProviderResult> googleSignIn(const CorvaneVPNAPI& api,
                                                     platform::http::CancellationToken cancellation) {
    QCoro::Task<SignInStep> completing =
        api.completeGoogleSignIn(QStringLiteral("g-code"), QStringLiteral("g-state"), true, cancellation);
    SignInStep step = co_await std::move(completing);
    co_return SignInFlow::ProviderResult{std::move(step), std::nullopt, std::nullopt};
}

QCoro::Task<SignInFlow::ProviderResult> appleSignIn(const CorvaneVPNAPI& api,
                                                    platform::http::CancellationToken cancellation) {
    QCoro::Task<SignInStep> completing =
        api.completeAppleWebSignIn(QStringLiteral("a-state"), true, cancellation);
    SignInStep step = co_await std::move(completing);
    // These names would show up in the name fields if the flow took the result of an abandoned
    // sign-in.
    co_return SignInFlow::ProviderResult{std::move(step), QStringLiteral("Stale"), QStringLiteral("Person")};
}

} // namespace

// The late answer is a complete, valid sign-in for an existing account. If it were taken up, the
// flow would jump to done and the session store would hold the old address's token while the
// person is signing in with another.
TEST_F(SignInFlowLateAnswers, ASignInToAnAbandonedAddressThatSucceedsLateIsNotTakenUp) {
    reachCodeStep(QStringLiteral("old@example.com"));
    answer(kVerify, signedInJson(QStringLiteral("old@example.com"), QStringLiteral("access-old"), false));
    server.hold("POST", kVerify);
    flow.setCode(QStringLiteral("123456"));
    flow.submitCode();
    awaitRequest("POST", kVerify);

    // restart frees the flow at once, without waiting for the held request, and keeps the address
    // for editing.
    flow.restart();
    EXPECT_EQ(flow.step(), Step::email);
    EXPECT_FALSE(flow.busy());
    EXPECT_EQ(flow.email(), QStringLiteral("old@example.com"));

    // The 60 seconds differ from the 30 of the first code, so the resend time checked at the end
    // can only come from this answer.
    answer(kOtp, {{"email", "new@example.com"}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 60}});
    flow.setEmail(QStringLiteral("new@example.com"));
    flow.sendCode();
    settle();
    ASSERT_EQ(flow.step(), Step::code);

    server.release("POST", kVerify);
    // The flow is already idle, so its busy state cannot tell when the late answer is in. The
    // transport's signal can: it comes after the caller's synchronous work on the answer.
    awaitSettled(QStringLiteral("verifyOtp"));

    EXPECT_EQ(flow.step(), Step::code) << "the old address must not finish signing in";
    EXPECT_EQ(host.sessionsStarted, 0);
    EXPECT_FALSE(session->isSignedIn()) << "a later start must not sign the abandoned address in";
    EXPECT_EQ(session->accessToken(), std::nullopt);
    EXPECT_FALSE(flow.busy());
    EXPECT_FALSE(flow.error());
    EXPECT_EQ(flow.resendAt(), kNow.addSecs(60));
}

// Two requests overlap here: the replaced verification fails while the newer code request is still
// held. The failure must not end the newer request's busy state, show an error or touch the
// fields.
TEST_F(SignInFlowLateAnswers, AReplacedRequestThatFailsLateLeavesTheNewerWorkAlone) {
    reachCodeStep(QStringLiteral("old@example.com"));
    server.on("POST", kVerify, problemResponse(400, QStringLiteral("invalid_code"), QStringLiteral("Nope")));
    server.hold("POST", kVerify);
    flow.setCode(QStringLiteral("123456"));
    flow.submitCode();
    awaitRequest("POST", kVerify);

    flow.restart();
    answer(kOtp, {{"email", "new@example.com"}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 60}});
    server.hold("POST", kOtp);
    flow.setEmail(QStringLiteral("new@example.com"));
    flow.sendCode();
    ASSERT_TRUE(flow.busy());
    // An invalid_code answer normally empties this field, so text that survives shows that the old
    // failure was dropped whole.
    flow.setCode(QStringLiteral("typed"));

    server.release("POST", kVerify);
    awaitSettled(QStringLiteral("verifyOtp"));
    EXPECT_TRUE(flow.busy()) << "the newer request is still running";
    EXPECT_FALSE(flow.error()) << "a replaced request has nothing to say";
    EXPECT_EQ(flow.code(), QStringLiteral("typed"));
    EXPECT_EQ(flow.step(), Step::email);

    // The newer request still finishes as usual, so ignoring the old answer did not cut it off.
    server.release("POST", kOtp);
    settle();
    EXPECT_EQ(flow.step(), Step::code);
    EXPECT_FALSE(flow.error());
}

TEST_F(SignInFlowLateAnswers, AReplacedProviderSignInLeavesTheNewerOnesWaitAndNames) {
    // The two answers lead to different places: the old one, for a new account, would open the
    // name step and fill in names, while the newer one asks for a second factor. The step reached
    // at the end tells which of them was taken.
    answer(kAppleCallback,
           signedInJson(QStringLiteral("old@example.com"), QStringLiteral("access-old"), true));
    answer(kGoogleCallback, challengeJson(QStringLiteral("ch-new"), {"totp"}));
    server.hold("POST", kAppleCallback);
    server.hold("POST", kGoogleCallback);

    // The lambda is not a coroutine itself; it calls one whose frame holds the arguments, so
    // nothing is read from the closure after it returns.
    flow.signIn(Provider::apple, [this](platform::http::CancellationToken cancellation) {
        return appleSignIn(api, cancellation);
    });
    awaitRequest("POST", kAppleCallback);
    // restart clears the waiting provider, without which the second signIn would be ignored as
    // busy.
    flow.restart();
    EXPECT_FALSE(flow.waitingFor());
    flow.signIn(Provider::google, [this](platform::http::CancellationToken cancellation) {
        return googleSignIn(api, cancellation);
    });
    awaitRequest("POST", kGoogleCallback);

    server.release("POST", kAppleCallback);
    awaitSettled(QStringLiteral("completeAppleWebSignIn"));
    // The end of the Apple sign-in must not clear a wait that now belongs to Google.
    EXPECT_EQ(flow.waitingFor(), Provider::google);
    EXPECT_TRUE(flow.busy());
    EXPECT_EQ(flow.step(), Step::email);
    EXPECT_EQ(flow.firstName(), QString()) << "names of the abandoned sign-in are not taken";
    EXPECT_FALSE(session->isSignedIn()) << "the abandoned sign-in keeps no session";
    EXPECT_EQ(session->accessToken(), std::nullopt);

    server.release("POST", kGoogleCallback);
    settle();
    EXPECT_FALSE(flow.waitingFor());
    EXPECT_EQ(flow.step(), Step::twoFactor);
    // totp is the one method offered, so it opens without a choice.
    EXPECT_EQ(flow.method(), SecondFactorMethod::totp);
    EXPECT_EQ(host.sessionsStarted, 0);
}

TEST_F(SignInFlowLateAnswers, ACancelledProviderSignInStopsWaitingAndKeepsNothingOfItsLateAnswer) {
    // The answer is a full sign-in, so any part of it that got through would leave a token or
    // start a session.
    answer(kGoogleCallback,
           signedInJson(QStringLiteral("ada@example.com"), QStringLiteral("access-late"), false));
    server.hold("POST", kGoogleCallback);
    flow.signIn(Provider::google, [this](platform::http::CancellationToken cancellation) {
        return googleSignIn(api, cancellation);
    });
    awaitRequest("POST", kGoogleCallback);

    // cancel returns the flow to idle on the email step at once, while the service has yet to
    // answer.
    flow.cancel();
    EXPECT_FALSE(flow.busy());
    EXPECT_FALSE(flow.waitingFor());
    EXPECT_EQ(flow.step(), Step::email);

    server.release("POST", kGoogleCallback);
    awaitSettled(QStringLiteral("completeGoogleSignIn"));
    EXPECT_EQ(session->accessToken(), std::nullopt);
    EXPECT_FALSE(session->isSignedIn());
    EXPECT_EQ(host.sessionsStarted, 0);
    EXPECT_FALSE(flow.error()) << "a cancelled sign-in has nothing to say";
    EXPECT_FALSE(flow.busy());
}

// submitName saves the name first and claims the invite code second. A refused claim keeps the
// step with its reason, and the flow remembers that code, so submitting again saves the name anew,
// skips the claim and finishes.
TEST_F(SignInFlowLateAnswers, ARefusedInviteCodeIsShownOnceAndTheNextSubmitGoesOnWithoutIt) {
    reachNameStep();
    server.on("PATCH", kMe,
              dataResponse(userJson(QStringLiteral("ada@example.com"), QStringLiteral("Ada Lovelace"))));
    server.on("POST", kClaim,
              problemResponse(409, QStringLiteral("already_claimed"), QStringLiteral("Already claimed"),
                              {{"code", "You have already used an invite code."}}));
    server.hold("POST", kClaim);
    flow.setFirstName(QStringLiteral("Ada"));
    flow.setLastName(QStringLiteral("Lovelace"));
    flow.setInviteCode(QStringLiteral("FRIEND1"));

    flow.submitName();
    awaitRequest("POST", kClaim);
    EXPECT_TRUE(flow.busy()) << "the claim is still out";
    // Ignored because the first submit is still busy with the claim; the single PATCH counted
    // below confirms it.
    flow.submitName();
    server.release("POST", kClaim);
    settle();

    EXPECT_EQ(server.requests("PATCH", kMe).size(), 1);
    // The message for the code field wins over the problem's title, "Already claimed".
    EXPECT_EQ(flow.error(), QStringLiteral("You have already used an invite code."));
    EXPECT_EQ(flow.step(), Step::name);
    // The name is saved by now, but the account does not count as new until the whole step is
    // through.
    EXPECT_FALSE(flow.isNewUser());
    EXPECT_FALSE(flow.inviteReward());

    // The invite field still holds FRIEND1. The name goes out a second time, the claim does not.
    flow.submitName();
    settle();
    EXPECT_EQ(server.requests("POST", kClaim).size(), 1) << "the refused code is not claimed again";
    EXPECT_EQ(server.requests("PATCH", kMe).size(), 2);
    EXPECT_FALSE(flow.error());
    EXPECT_TRUE(flow.isNewUser());
    EXPECT_EQ(flow.step(), Step::done);
    EXPECT_EQ(host.sessionsStarted, 1);
}

TEST_F(SignInFlowLateAnswers, ACorrectedInviteCodeIsClaimedAfterARefusalWithoutFieldMessage) {
    reachNameStep();
    server.on("PATCH", kMe,
              dataResponse(userJson(QStringLiteral("ada@example.com"), QStringLiteral("Ada Lovelace"))));
    // The answers are used in order: the first claim is refused, the second is granted 1 GiB,
    // which is 1,073,741,824 bytes.
    server.sequence(
        "POST", kClaim,
        {problemResponse(400, QStringLiteral("invalid_code"), QStringLiteral("Unknown invite code")),
         dataResponse({{"rewardBytes", 1'073'741'824LL}})});
    flow.setFirstName(QStringLiteral("Ada"));
    flow.setLastName(QStringLiteral("Lovelace"));
    flow.setInviteCode(QStringLiteral("FRIEND"));
    flow.submitName();
    settle();
    // With no message for the code field, the problem's title is shown.
    EXPECT_EQ(flow.error(), QStringLiteral("Unknown invite code"));

    // The refusal is tied to the code that was refused, so a changed one is claimed as usual.
    flow.setInviteCode(QStringLiteral("FRIEND1"));
    flow.submitName();
    settle();
    EXPECT_EQ(host.claimedCodes, (QStringList{QStringLiteral("FRIEND"), QStringLiteral("FRIEND1")}));
    EXPECT_EQ(flow.inviteReward(), 1'073'741'824LL);
    EXPECT_EQ(flow.step(), Step::done);
}

TEST_F(SignInFlowLateAnswers, AFlowDestroyedWhileWaitingIgnoresTheAnswer) {
    // The test needs a flow of its own, since the fixture's cannot be destroyed halfway through.
    // It shares the host, the passkeys and the clock, which outlive it.
    auto doomed =
        std::make_unique<SignInFlow>(host, SignInFlow::SecondFactorStart::list, passkeys.function(), clock);
    answer(kOtp, {{"email", "ada@example.com"}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 30}});
    server.hold("POST", kOtp);
    doomed->setEmail(QStringLiteral("ada@example.com"));
    doomed->sendCode();
    awaitRequest("POST", kOtp);
    // The request is still out, so its answer comes back to a flow that no longer exists.
    doomed.reset();

    server.release("POST", kOtp);
    awaitSettled(QStringLiteral("requestOtp")); // under the sanitizer, a touch of the dead flow fails here
    EXPECT_EQ(host.sessionsStarted, 0);
}
