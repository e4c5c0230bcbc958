// The two-factor setup flow end to end: an authenticator app with its QR code, a passkey made on
// a security key, the recovery codes handed back and the account reloaded after each.

#include "SecurityService.h"

#include "Security/TwoFactorSetupFlow.h"

#include "AwaitTask.h"

using namespace corvane;
using namespace corvane::signintest;

namespace {

const QStringList kCodes{QStringLiteral("k3x9-77qa"), QStringLiteral("a1b2-c3d4")};
const QString kOtpauth =
    QStringLiteral("otpauth://totp/CorvaneVPN:ada%40example.com?secret=JBFHX9CSUMMI2IFV&issuer=CorvaneVPN");

// Scripts the start of a setup and the overview for the reload; what the confirmation or the
// registration answers is left to the tests. The scripted overview is enabled, so finding that in
// host shows that a reload took place.
struct TwoFactorSetupFlowTest : SecurityService {
    TwoFactorSetupFlow flow{host, registrationFunction()};

    TwoFactorSetupFlowTest() {
        server.on("POST", kTotp,
                  dataResponse(201, QJsonObject{{"enrolmentId", "en-1"},
                                                {"otpauthUrl", kOtpauth},
                                                {"secret", "JBFHX9CSUMMI2IFV"}}));
        // The overview after an enrolment: the account now has the new factor.
        server.on("GET", kMfa,
                  dataResponse(200, QJsonObject{{"enabled", true},
                                                {"factors",
                                                 QJsonArray{factorJson("f-1", "totp", "Authenticator app")}},
                                                {"recoveryCodesRemaining", 8},
                                                {"required", false}}));
    }

    // Whether the overview was read again before the confirmation was answered to the sheet.
    bool reloadedBefore(const QString& path) const {
        // Walks the server's record in order: a read of the overview counts only after a request
        // to path. Start, confirm, overview puts confirm at 1 and returns true at 2; overview,
        // confirm returns false. The tests call it once the flow's task has finished, so a read
        // found here was made before the caller got its result.
        const QList<test::RecordedRequest> all = server.requests();
        qsizetype confirm = -1;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].path == path)
                confirm = i;
            if (confirm >= 0 && i > confirm && all[i].path == kMfa)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(TwoFactorSetupFlowTest, AnAuthenticatorAppIsEnrolledWithItsQRCodeAndConfirmed) {
    server.sequence(
        "POST", kTotpConfirm,
        {dataResponse(201, enrolmentJson(factorJson("f-1", "totp", "Authenticator app"), kCodes)),
         dataResponse(201, enrolmentJson(factorJson("f-1", "totp", "Authenticator app"), std::nullopt))});

    const std::optional<TotpEnrolment> enrolment = test::await(flow.startTotp());
    ASSERT_TRUE(enrolment);
    EXPECT_EQ(enrolment->otpauthURL, kOtpauth);
    const std::optional<platform::QRCode> qr = TwoFactorSetupFlow::qrCode(*enrolment);
    ASSERT_TRUE(qr);
    // A QR code has 17 + 4 × version modules to a side. Version 3, 29 wide, holds at most 53
    // bytes, and the address has 85 characters, so the code needs at least version 4: 17 + 16 =
    // 33.
    EXPECT_EQ((qr->size() - 17) % 4, 0);
    EXPECT_GE(qr->size(), 33) << "the address does not fit a smaller code";

    // Five, seven and no characters: the flow turns these down itself, so no confirmation reaches
    // the service and both scripted answers are left for the calls below.
    for (const char* wrongLength : {"12345", "1234567", ""}) {
        flow.setCode(QString::fromLatin1(wrongLength));
        EXPECT_FALSE(test::await(flow.confirmTotp(*enrolment)));
    }
    EXPECT_TRUE(server.requests("POST", kTotpConfirm).isEmpty());
    EXPECT_FALSE(flow.busy());

    // Six characters with a blank and a letter among them: the flow checks the length, and the
    // text goes out unchanged.
    flow.setCode(QStringLiteral("12 4a5"));
    const std::optional<QStringList> codes = test::await(flow.confirmTotp(*enrolment));
    EXPECT_EQ(codes, kCodes);
    EXPECT_EQ(lastBody("POST", kTotpConfirm),
              QJsonObject({{"code", "12 4a5"}, {"enrolmentId", "en-1"}, {"label", "Authenticator app"}}));
    EXPECT_TRUE(reloadedBefore(kTotpConfirm));
    ASSERT_TRUE(host.overview);
    EXPECT_TRUE(host.overview->enabled);

    flow.setCode(QStringLiteral("654321"));
    // An empty list, not nullopt, tells success without codes from a failed confirmation.
    EXPECT_EQ(test::await(flow.confirmTotp(*enrolment)), QStringList())
        << "no codes issued: the sheet closes";
    EXPECT_FALSE(flow.busy());
    EXPECT_FALSE(flow.error());
}

TEST_F(TwoFactorSetupFlowTest, ARefusedConfirmationEmptiesTheCodeAndSaysWhy) {
    const struct {
        ScriptedResponse answer;
        QString error;
    } cases[] = {
        {problemResponse(400, QStringLiteral("invalid_code"), QStringLiteral("Nope")),
         QStringLiteral("That code isn't right. Try again.")},
        {problemResponse(410, QStringLiteral("code_expired"), QStringLiteral("Gone")),
         QStringLiteral("This setup has expired. Close it and start again.")},
        {problemResponse(503, QStringLiteral("unavailable"), QStringLiteral("Down")),
         AuthErrorCopy::serverMessage},
    };
    // The flow is shared by the cases, so each refusal must replace the error of the one before.
    // The code is set anew each time because a refusal empties it, and an empty code would be
    // turned down without a request.
    for (const auto& c : cases) {
        server.on("POST", kTotpConfirm, c.answer);
        flow.setCode(QStringLiteral("123456"));

        EXPECT_FALSE(test::await(flow.confirmTotp({QStringLiteral("en-1"), QStringLiteral("S"), kOtpauth})));

        EXPECT_EQ(flow.error(), c.error);
        EXPECT_EQ(flow.code(), QString());
        EXPECT_FALSE(flow.busy());
    }
    EXPECT_EQ(host.reloads, 0) << "the account was reloaded without a new factor";
}

TEST_F(TwoFactorSetupFlowTest, APasskeyIsMadeOnTheKeyAndRegisteredUnderItsName) {
    answerRegistrationOptions("registration challenge", "user-1");
    server.on("POST", kPasskeys,
              dataResponse(201, enrolmentJson(factorJson("f-2", "passkey", "Work key"), kCodes)));

    // A name of blanks is refused before even the options are fetched; the next call has its
    // blanks trimmed, giving Work key.
    EXPECT_FALSE(test::await(flow.addPasskey(QStringLiteral(" \t "))));
    EXPECT_TRUE(server.requests().isEmpty());

    const std::optional<QStringList> codes = test::await(flow.addPasskey(QStringLiteral("  Work key\t")));

    ASSERT_EQ(codes, kCodes) << flow.error().value_or(QString()).toStdString();
    const QJsonObject sent = lastBody("POST", kPasskeys);
    EXPECT_EQ(sent["label"], "Work key");
    const QJsonObject response = sent["attestation"]["response"].toObject();
    const QJsonObject client = QJsonDocument::fromJson(fromBase64URL(response["clientDataJSON"])).object();
    EXPECT_EQ(client["type"], "webauthn.create");
    EXPECT_EQ(fromBase64URL(client["challenge"]), "registration challenge");
    // The attestation object ends with the credential data, so its last bytes are compared with
    // what the key made and no CBOR has to be decoded.
    EXPECT_EQ(fromBase64URL(response["attestationObject"]).right(key->lastCredentialData().size()),
              key->lastCredentialData());
    // One request for two calls: the blank name did not get as far as the key.
    ASSERT_EQ(key->credentialRequests.size(), 1);
    EXPECT_EQ(key->credentialRequests[0].relyingPartyID, kRelyingParty);
    EXPECT_EQ(key->credentialRequests[0].userID, "user-1");
    EXPECT_TRUE(reloadedBefore(kPasskeys));

    // The new passkey then confirms a step-up: its signature checks against what was registered.
    const QByteArray credential = fromBase64URL(sent["credentialId"]);
    // Uses the id that was sent to the service, so the check also ties that id to the key pair
    // made above. The request and the prompt are called directly, without a step-up flow.
    answerPasskeyOptions("later", {credential});
    const PasskeyRequest request = test::await(api.beginPasskeyAssertion(std::nullopt));
    const PasskeyAssertion assertion = test::await(assertionFunction()(request));
    EXPECT_TRUE(key->verifies(credential, assertion.authenticatorData, assertion.clientDataJSON,
                              assertion.signature));
}

TEST_F(TwoFactorSetupFlowTest, APasskeyThatWasNotMadeLeavesTheSheetWhereItIs) {
    answerRegistrationOptions("c", "u");
    const struct {
        platform::passkeys::SecurityKeyError::Kind failure;
        std::optional<QString> error;
    } cases[] = {
        {platform::passkeys::SecurityKeyError::Kind::cancelled, std::nullopt},
        {platform::passkeys::SecurityKeyError::Kind::refused,
         QStringLiteral("Your passkey couldn't be created. Try again.")},
        {platform::passkeys::SecurityKeyError::Kind::notAvailable,
         QStringLiteral("Your passkey couldn't be created. Try again.")},
    };
    // Each case overwrites the failure, so none has to be cleared. A dismissed prompt ends without
    // an error; a refusal and a missing key share one message.
    for (const auto& c : cases) {
        key->failure = c.failure;
        EXPECT_FALSE(test::await(flow.addPasskey(QStringLiteral("Key"))));
        EXPECT_EQ(flow.error(), c.error);
        EXPECT_FALSE(flow.busy());
    }
    EXPECT_TRUE(server.requests("POST", kPasskeys).isEmpty());
    EXPECT_EQ(host.reloads, 0);
}
