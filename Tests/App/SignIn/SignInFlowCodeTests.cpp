// The e-mail and code steps of the sign-in flow, end to end through the facade.

#include "SignInService.h"

#include "SignIn/AuthErrorCopy.h"

using namespace corvane;
using namespace corvane::signintest;
using Method = SecondFactorMethod;

namespace {

using SignInFlowCode = SignInService;

} // namespace

TEST_F(SignInFlowCode, AnAddressIsSentTrimmedAndANewCodeMovesTheResendTime) {
    // Without an @ the address is refused by the flow itself: sendCode returns with no work
    // started.
    flow.setEmail(QStringLiteral("ada.example.com"));
    EXPECT_FALSE(flow.canSendCode());
    flow.sendCode();
    EXPECT_FALSE(flow.busy());

    // Holding the answer back keeps the request out long enough to check the busy state and to try
    // a second send.
    server.hold("POST", kOtp);
    answer(kOtp, {{"email", "a***@example.com"}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 30}});
    flow.setEmail(QStringLiteral("  ada@example.com\n"));
    EXPECT_TRUE(flow.canSendCode());
    flow.sendCode();
    EXPECT_TRUE(flow.busy());
    EXPECT_FALSE(flow.canSendCode()) << "one request at a time";
    // This send is ignored while the first is out, which the count of one request below confirms.
    flow.sendCode();
    awaitRequest("POST", kOtp);
    server.release("POST", kOtp);
    settle();

    ASSERT_EQ(server.requests("POST", kOtp).size(), 1);
    // The spaces and the line break are cut from the request alone; the field keeps them.
    EXPECT_EQ(lastBody("POST", kOtp), QJsonObject({{"email", "ada@example.com"}, {"purpose", "sign_in"}}));
    EXPECT_EQ(flow.step(), Step::code);
    EXPECT_EQ(flow.resendAt(), kNow.addSecs(30));
    EXPECT_EQ(flow.email(), QStringLiteral("  ada@example.com\n")) << "the field keeps what was typed";

    // A new code from the code step: same step, the half-typed code gone, the wait renewed.
    clock.advance(std::chrono::seconds(45));
    flow.setCode(QStringLiteral("12"));
    flow.sendCode();
    settle();
    EXPECT_EQ(server.requests("POST", kOtp).size(), 2);
    EXPECT_EQ(flow.step(), Step::code);
    EXPECT_EQ(flow.code(), QString());
    // The wait counts from the clock when the second code is sent, not from the first one: 45
    // seconds have passed and the scripted answer again asks for 30, which makes 75 seconds after
    // kNow.
    EXPECT_EQ(flow.resendAt(), kNow.addSecs(45 + 30));
}

TEST_F(SignInFlowCode, ARefusedAddressStaysOnTheEmailStepWithTheServicesReason) {
    struct Case {
        ScriptedResponse answer;
        QString text;
    };
    const QList<Case> cases = {
        {problemResponse(422, QStringLiteral("validation_error"), QStringLiteral("Invalid"),
                         {{"email", "is not an address"}}),
         QStringLiteral("Enter a valid email address.")},
        {problemResponse(429, QStringLiteral("rate_limited"), QStringLiteral("Slow down")),
         QStringLiteral("Too many tries. Wait a minute, then try again.")},
        {problemResponse(503, QStringLiteral("maintenance"), QStringLiteral("Down")),
         AuthErrorCopy::serverMessage},
    };
    // This address has an @ and passes the flow's own check, so the refusals below come from the
    // service.
    flow.setEmail(QStringLiteral("ada@example"));
    // The flow is not restarted between cases: a refusal has to leave it idle on the email step,
    // or the next sendCode would be ignored.
    for (const Case& c : cases) {
        server.on("POST", kOtp, c.answer);
        flow.sendCode();
        settle();
        EXPECT_EQ(flow.step(), Step::email);
        EXPECT_EQ(flow.error(), c.text);
        // No code went out, so there is no wait before the next try.
        EXPECT_FALSE(flow.resendAt());
    }
}

TEST_F(SignInFlowCode, OnlyACodeOfSixCharactersIsSentAsTypedAndAnExistingAccountIsSignedIn) {
    reachCodeStep(QStringLiteral(" ada@example.com "));
    // The last argument, false, marks an existing account, which goes straight to done; a new one
    // stops at the name step.
    answer(kVerify, signedInJson(QStringLiteral("ada@example.com"), QStringLiteral("access-ada"), false));

    // Five, seven and no characters are all turned away before a request is made; the single
    // request counted below belongs to the code after the loop.
    for (const char* typed : {"12345", "1234567", ""}) {
        flow.setCode(QString::fromUtf8(typed));
        flow.submitCode();
        EXPECT_FALSE(flow.busy()) << typed;
    }
    // The two spaces count towards the six characters and are sent along; unlike the address, the
    // code is not trimmed.
    flow.setCode(QStringLiteral(" a1 b2")); // what the six characters are is the service's business
    flow.submitCode();
    settle();

    ASSERT_EQ(server.requests("POST", kVerify).size(), 1);
    EXPECT_EQ(lastBody("POST", kVerify), QJsonObject({{"client", "native"},
                                                      {"code", " a1 b2"},
                                                      {"deviceName", "Test computer"},
                                                      {"email", "ada@example.com"},
                                                      {"intent", "sign_in_or_up"}}));
    EXPECT_EQ(flow.step(), Step::done);
    EXPECT_EQ(host.sessionsStarted, 1);
    EXPECT_FALSE(flow.error());
    EXPECT_TRUE(host.users.isEmpty()) << "the user of the answer is the model's to load";
    EXPECT_EQ(session->accessToken()->value, QStringLiteral("access-ada"));
}

TEST_F(SignInFlowCode, AWrongOrExpiredCodeIsEmptiedAndTheStepStays) {
    reachCodeStep();
    struct Case {
        const char* type;
        QString text;
    };
    // The code has the right length, so each refusal is the service's. The step stays and the
    // field is emptied, which lets the second case type and submit again without asking for a new
    // code.
    for (const Case& c :
         {Case{"invalid_code", QStringLiteral("That code isn't right. Check the email and try again.")},
          Case{"code_expired", QStringLiteral("This code has expired. Send a new one below.")}}) {
        server.on("POST", kVerify, problemResponse(400, QString::fromLatin1(c.type), QStringLiteral("Nope")));
        flow.setCode(QStringLiteral("654321"));
        flow.submitCode();
        settle();
        EXPECT_EQ(flow.step(), Step::code) << c.type;
        EXPECT_EQ(flow.code(), QString()) << c.type;
        EXPECT_EQ(flow.error(), c.text);
        EXPECT_EQ(host.sessionsStarted, 0);
    }
    // The next attempt starts without the last error.
    server.hold("POST", kVerify);
    flow.setCode(QStringLiteral("111111"));
    flow.submitCode();
    // The answer is still held, so it is submitCode itself that clears the error, not a later
    // success.
    EXPECT_FALSE(flow.error());
    awaitRequest("POST", kVerify);
    // The request is let go and finished here so that it does not outlast the test.
    server.release("POST", kVerify);
    settle();
}

// The flow drops email_otp from the offer and keeps the rest in the service's order. One method
// left opens at once; with none or several, no method is chosen. For example, passkey with
// email_otp leaves passkey alone, so it opens, while email_otp by itself leaves an empty list,
// though the step is still reached.
TEST_F(SignInFlowCode, ASecondFactorOfferOpensWithTheOnlyMethodOrTheList) {
    struct Case {
        QStringList offered;
        QList<Method> methods;
        std::optional<Method> method;
    };
    const QList<Case> cases = {
        {{"totp", "passkey"}, {Method::totp, Method::passkey}, std::nullopt},
        {{"passkey", "email_otp"}, {Method::passkey}, Method::passkey},
        {{"email_otp"}, {}, std::nullopt},
        {{"email_otp", "recovery_code", "totp"}, {Method::recoveryCode, Method::totp}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The previous case left the flow at the second-factor step, so each one starts over from
        // the e-mail step.
        flow.restart();
        reachCodeStep();
        answer(kVerify, challengeJson(QStringLiteral("ch-7"), c.offered));
        // Set before the challenge arrives, this text shows that entering the step empties the
        // second code.
        flow.setSecondCode(QStringLiteral("left over"));
        flow.setCode(QStringLiteral("123456"));
        flow.submitCode();
        settle();
        EXPECT_EQ(flow.step(), Step::twoFactor) << c.offered.join(',').toStdString();
        EXPECT_EQ(flow.methods(), c.methods) << c.offered.join(',').toStdString();
        EXPECT_EQ(flow.method(), c.method) << c.offered.join(',').toStdString();
        EXPECT_EQ(flow.secondCode(), QString());
        // Only the methods the flow can use are counted: passkey offered with email_otp has no
        // other method.
        EXPECT_EQ(flow.hasOtherMethods(), c.methods.size() > 1);
    }
    EXPECT_EQ(host.sessionsStarted, 0);
    EXPECT_FALSE(session->accessToken()) << "a challenge stores no session";
}

TEST(SignInFlowOpening, PreferredOpensWithPasskeyThenAuthenticatorThenTheFirst) {
    using Start = SignInFlow::SecondFactorStart;
    struct Case {
        QList<Method> offered;
        Start start;
        std::optional<Method> opening;
    };
    // preferred ranks passkey first, then totp, then the first usable method; list opens a method
    // only when exactly one is usable. emailOtp is passed over in both, so emailOtp with
    // recoveryCode opens recoveryCode, and emailOtp alone opens nothing.
    const QList<Case> cases = {
        {{Method::totp, Method::passkey}, Start::preferred, Method::passkey},
        {{Method::recoveryCode, Method::totp}, Start::preferred, Method::totp},
        {{Method::recoveryCode}, Start::preferred, Method::recoveryCode},
        {{Method::emailOtp, Method::recoveryCode}, Start::preferred, Method::recoveryCode},
        {{Method::emailOtp}, Start::preferred, std::nullopt},
        {{}, Start::preferred, std::nullopt},
        {{Method::totp, Method::passkey}, Start::list, std::nullopt},
        {{Method::emailOtp, Method::totp}, Start::list, Method::totp},
        {{}, Start::list, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size_t(cases.size()); ++i)
        EXPECT_EQ(SignInFlow::openingMethod(cases[i].offered, cases[i].start), cases[i].opening)
            << "case " << i;
}

TEST_F(SignInFlowCode, ANewAccountStopsAtTheNameStepWithoutStartingTheSession) {
    // The code has been accepted here, but the host is not told to start the session until the
    // name is saved.
    reachNameStep();
    EXPECT_EQ(host.sessionsStarted, 0);
    EXPECT_FALSE(flow.isNewUser()) << "not before its name is saved";

    flow.goBack();
    EXPECT_EQ(flow.step(), Step::name) << "no way back from the name step";
}

TEST_F(SignInFlowCode, GoingBackFromTheCodeStepKeepsTheAddress) {
    reachCodeStep();
    flow.setCode(QStringLiteral("12"));
    // Going back empties the half-typed code but keeps the resend time, since the code already
    // sent still counts against the wait.
    flow.goBack();
    EXPECT_EQ(flow.step(), Step::email);
    EXPECT_EQ(flow.email(), QStringLiteral("ada@example.com"));
    EXPECT_EQ(flow.code(), QString());
    EXPECT_EQ(flow.resendAt(), kNow.addSecs(30));

    // The email step is the first one, so going back again changes nothing.
    flow.goBack();
    EXPECT_EQ(flow.step(), Step::email);
}
