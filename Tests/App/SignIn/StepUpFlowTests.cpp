// The step-up flow end to end: the methods an account offers, the e-mailed code, codes and
// passkeys checked by the service, and jobs that newer work replaced.

#include "SecurityService.h"

#include "Security/StepUpFlow.h"

using namespace corvane;
using namespace corvane::signintest;
using Method = SecondFactorMethod;
using Kind = MfaFactor::Kind;

namespace {

// The flow reads the account and the overview from host, so a test can change them after the flow
// exists.
struct StepUpFlowTest : SecurityService {
    StepUpFlow flow{host, assertionFunction()};

    void settle() {
        ASSERT_TRUE(waitUntil(&flow, &StepUpFlow::busyChanged, [this] { return !flow.busy(); }))
            << "the work did not end";
    }
    void answerCodeSent() {
        server.on("POST", kOtp,
                  dataResponse(200, QJsonObject{{"email", "a***@example.com"},
                                                {"expiresInSeconds", 600},
                                                {"resendAfterSeconds", 30}}));
    }
    // Sets both places that can say two-factor is on, the account and the overview, replacing what
    // an earlier call set.
    void twoFactor(const QList<Kind>& kinds) {
        host.signedIn = account(true);
        MfaOverview overview{true, {}, 8};
        for (Kind kind : kinds)
            overview.factors.append(factor(kind));
        host.overview = overview;
    }
};

} // namespace

// Two-factor counts as on when either the account or the overview says so: an account with false
// and an overview with true still gives the recovery code. While both are off, a listed factor is
// ignored and the e-mailed code remains. Two passkeys give one method, and the passkey comes first
// even where the factors list totp before it.
TEST_F(StepUpFlowTest, TheMethodsFollowTheAccountsFactors) {
    const struct {
        std::optional<bool> userMfa;
        std::optional<MfaOverview> overview;
        QList<Method> methods;
    } cases[] = {
        {false, std::nullopt, {Method::emailOtp}},
        {std::nullopt, std::nullopt, {Method::emailOtp}},
        {false, MfaOverview{false, {factor(Kind::totp)}, 0}, {Method::emailOtp}},
        {true, std::nullopt, {Method::recoveryCode}},
        {false, MfaOverview{true, {}, 3}, {Method::recoveryCode}},
        {true, MfaOverview{true, {factor(Kind::totp)}, 3}, {Method::totp, Method::recoveryCode}},
        {true,
         MfaOverview{true, {factor(Kind::totp), factor(Kind::passkey), factor(Kind::passkey)}, 3},
         {Method::passkey, Method::totp, Method::recoveryCode}},
    };
    for (const auto& c : cases) {
        host.signedIn = c.userMfa ? std::optional(account(*c.userMfa)) : std::nullopt;
        host.overview = c.overview;
        EXPECT_EQ(flow.methods(), c.methods);
        EXPECT_EQ(flow.hasChoice(), c.methods.size() > 1);
    }
}

TEST_F(StepUpFlowTest, WithoutTwoFactorStartSendsAnEmailCodeOnce) {
    host.signedIn = account(false);
    answerCodeSent();
    flow.setCode(QStringLiteral("stale"));

    flow.start();
    EXPECT_TRUE(flow.busy());
    EXPECT_EQ(flow.method(), Method::emailOtp);
    settle();
    // The first job has ended by now, so it is the code already sent, not a running job, that
    // holds this call back.
    flow.start();

    EXPECT_EQ(flow.sentTo(), QStringLiteral("a***@example.com"));
    EXPECT_EQ(flow.code(), QString());
    EXPECT_FALSE(flow.error());
    ASSERT_EQ(server.requests("POST", kOtp).size(), 1) << "a second start sent again";
    EXPECT_EQ(lastBody("POST", kOtp), QJsonObject({{"purpose", "step_up"}}));
}

TEST_F(StepUpFlowTest, StartPrefersAPasskeyAndOpensNothing) {
    twoFactor({Kind::totp, Kind::passkey});
    flow.start();
    EXPECT_EQ(flow.method(), Method::passkey);

    twoFactor({Kind::totp});
    // A new flow, since start has already run on the first one. start only picks a method: the key
    // is asked when usePasskey is called.
    StepUpFlow second{host, assertionFunction()};
    second.start();
    EXPECT_EQ(second.method(), Method::totp);

    EXPECT_FALSE(flow.busy());
    EXPECT_TRUE(key->assertionRequests.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(StepUpFlowTest, ACodeIsSentWithoutSurroundingBlanksAndConfirms) {
    twoFactor({Kind::totp});
    server.on("POST", kMfaVerify, dataResponse(200, stepUpGranted()));
    flow.start();

    // Only blanks: verify returns without starting a job, so busy is false at once.
    flow.setCode(QStringLiteral("  \t "));
    flow.verify();
    EXPECT_FALSE(flow.busy());

    flow.setCode(QStringLiteral("  123456\t"));
    flow.verify();
    settle();

    EXPECT_TRUE(flow.confirmed());
    EXPECT_EQ(
        lastBody("POST", kMfaVerify),
        QJsonObject({{"client", "native"}, {"code", "123456"}, {"method", "totp"}, {"purpose", "step_up"}}));
    EXPECT_EQ(server.requests("POST", kMfaVerify).first().header("Authorization"), "Bearer access-1");
}

TEST_F(StepUpFlowTest, ARefusedCodeIsEmptiedAndWordedForItsMethod) {
    twoFactor({Kind::totp});
    server.on("POST", kMfaVerify,
              problemResponse(400, QStringLiteral("invalid_code"), QStringLiteral("Nope")));
    // The choice decides the wording: the refusal's title, Nope, is not shown, and the message
    // speaks of a recovery code even though the account has a totp factor. The method stays chosen
    // for the next try.
    flow.choose(Method::recoveryCode);

    flow.setCode(QStringLiteral("abcd-efgh"));
    flow.verify();
    settle();

    EXPECT_EQ(flow.error(),
              QStringLiteral("That recovery code didn't work. Check it and try again; each one works once."));
    EXPECT_EQ(flow.code(), QString());
    EXPECT_FALSE(flow.confirmed());
    EXPECT_EQ(flow.method(), Method::recoveryCode);
}

TEST_F(StepUpFlowTest, APasskeyConfirmsWithASignatureTheServiceCanCheck) {
    twoFactor({Kind::passkey, Kind::totp});
    const QByteArray credential = key->enrol(kRelyingParty, "user-1");
    answerPasskeyOptions("step-up challenge", {credential});
    server.on("POST", kMfaVerify, dataResponse(200, stepUpGranted()));
    flow.start();

    flow.usePasskey();
    settle();

    ASSERT_TRUE(flow.confirmed()) << flow.error().value_or(QString()).toStdString();
    EXPECT_TRUE(lastBody("POST", kPasskeyOptions).isEmpty()) << "a step-up sends no challenge token";
    const QJsonObject sent = lastBody("POST", kMfaVerify);
    EXPECT_EQ(sent["purpose"], "step_up");
    EXPECT_EQ(sent["method"], "passkey");
    const QJsonObject response = sent["assertion"]["response"].toObject();
    // Decoded in two stages: clientDataJSON is base64url in the request, and the challenge within
    // that JSON is base64url again. The raw bytes are kept because the signature covers a hash of
    // exactly these bytes, and JSON written out anew could differ.
    const QByteArray clientData = fromBase64URL(response["clientDataJSON"]);
    const QJsonObject client = QJsonDocument::fromJson(clientData).object();
    EXPECT_EQ(fromBase64URL(client["challenge"]), "step-up challenge");
    EXPECT_EQ(client["origin"], "https://127.0.0.1");
    EXPECT_EQ(fromBase64URL(sent["credentialId"]), credential);
    EXPECT_TRUE(key->verifies(credential, fromBase64URL(response["authenticatorData"]), clientData,
                              fromBase64URL(response["signature"])));
    EXPECT_EQ(fromBase64URL(response["userHandle"]), "user-1");
}

TEST_F(StepUpFlowTest, PasskeyEndsWithoutConfirmation) {
    twoFactor({Kind::passkey});
    key->enrol(kRelyingParty, QByteArray());
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::optional<QString> error;
    } cases[] = {
        {"dismissed", [this] { key->failure = platform::passkeys::SecurityKeyError::Kind::cancelled; },
         std::nullopt},
        {"no key", [this] { key->failure = platform::passkeys::SecurityKeyError::Kind::notAvailable; },
         QStringLiteral("Your passkey couldn't be used. Try again, or choose another method.")},
        {"foreign relying party", [this] { answerPasskeyOptions("c", {}, QStringLiteral("evil.example")); },
         QStringLiteral("Your passkey couldn't be used. Try again, or choose another method.")},
        {"malformed options",
         [this] {
             // The asterisk is outside the base64url alphabet, so the challenge cannot be decoded,
             // and the flow reports a service error instead of a passkey one.
             server.on("POST", kPasskeyOptions,
                       dataResponse(
                           200, QJsonObject{{"publicKey", QJsonObject{{"challenge", "*"}, {"rpId", "x"}}}}));
         },
         AuthErrorCopy::serverMessage},
    };
    // One flow runs all the cases, so each round first clears the key's failure and puts back the
    // plain options, then changes one thing.
    for (const auto& c : cases) {
        key->failure.reset();
        answerPasskeyOptions("c", {});
        c.arrange();
        // The requests pile up across the cases, so the foreign relying party is judged by the
        // count from before this round: it must be turned away before the key is asked.
        const qsizetype asked = key->assertionRequests.size();

        flow.usePasskey();
        settle();

        EXPECT_EQ(flow.error(), c.error) << c.name;
        EXPECT_FALSE(flow.busy()) << c.name;
        EXPECT_FALSE(flow.confirmed()) << c.name;
        if (std::string_view(c.name) == "foreign relying party") {
            EXPECT_EQ(key->assertionRequests.size(), asked)
                << "the key was asked for a foreign relying party";
        }
    }
    EXPECT_TRUE(server.requests("POST", kMfaVerify).isEmpty());
}

// A job started while another runs: the first one's end clears nothing of the newer job's, and
// its late result is dropped.
TEST_F(StepUpFlowTest, AReplacedJobsEndAndResultAreDropped) {
    twoFactor({Kind::totp});
    server.on("POST", kMfaVerify, dataResponse(200, stepUpGranted()));
    answerCodeSent();
    // Both answers are held so that the two jobs overlap and the test decides which one ends
    // first.
    server.hold("POST", kMfaVerify);
    server.hold("POST", kOtp);
    flow.start();

    flow.setCode(QStringLiteral("123456"));
    flow.verify();
    awaitRequest("POST", kMfaVerify);
    flow.resend();
    awaitRequest("POST", kOtp);

    // The old job's answer goes first, while the newer one still waits; with the newer one done,
    // busy would be false either way.
    server.release("POST", kMfaVerify);
    awaitSettled(QStringLiteral("verifyMfa"));
    // The transport has its answer, but the flow's own continuation may still be queued. Without
    // this pass the two checks could succeed just because nothing had run yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(flow.busy()) << "the replaced job's end cleared busy";
    EXPECT_FALSE(flow.confirmed()) << "the replaced job's result landed";

    server.release("POST", kOtp);
    settle();
    EXPECT_EQ(flow.sentTo(), QStringLiteral("a***@example.com"));
    EXPECT_FALSE(flow.confirmed());
    EXPECT_FALSE(flow.error());
}

TEST_F(StepUpFlowTest, AFlowReleasedWhileItsJobRunsIsLeftAlone) {
    host.signedIn = account(false);
    answerCodeSent();
    server.hold("POST", kOtp);
    // On the heap, so that it can be destroyed while its request is in flight; the fixture's flow
    // lives until the test ends.
    auto released = std::make_unique<StepUpFlow>(host, assertionFunction());
    released->start();
    awaitRequest("POST", kOtp);

    released.reset();
    server.release("POST", kOtp);
    awaitSettled(QStringLiteral("requestOtp"));
    // Lets anything the late answer queued run. There is no expectation here: touching the
    // destroyed flow would show as a crash or a sanitizer report.
    QCoreApplication::processEvents();
}
