// The development service's signed-in sessions and second factors, through the real facade.

#include "DevServiceFixture.h"

#include "Problems/APIProblem.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace corvane {
namespace {

using test::DevService;

// What an authenticator app shows for a Base32 secret now (six digits, 30-second steps).
QString authenticatorCode(const QString& base32Secret) {
    // A character's position is its five-bit value: A is 0, Z is 25, 2 is 26 and 7 is 31. The
    // secret must be in upper case and without padding, as indexOf() gives -1 for other
    // characters.
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    QByteArray secret;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : base32Secret) {
        buffer = (buffer << 5) | quint32(alphabet.indexOf(c));
        bits += 5;
        // A byte is taken as soon as eight bits are waiting. For "MZ", 12 and 25 make 409 in ten
        // bits; shifted right by two that is 0x66, and two bits wait for the next character. Bits
        // already used stay higher in the buffer, where the mask or the 32-bit limit drops them.
        // Fewer than eight bits left at the end are ignored.
        if (bits >= 8) {
            secret.append(char((buffer >> (bits - 8)) & 0xff));
            bits -= 8;
        }
    }
    // Both sides count whole 30-second steps since the epoch: second 59 is in step 1 and second 60
    // in step 2.
    quint64 step = quint64(QDateTime::currentSecsSinceEpoch() / 30);
    QByteArray counter(8, '\0');
    // Writes the step with its highest byte first, filling from the back: step 0x0102 puts 0x02 in
    // byte 7 and 0x01 in byte 6.
    for (int i = 7; i >= 0; --i, step >>= 8)
        counter[i] = char(step & 0xff);
    // Qt takes the message first and the key second, so the counter is what gets signed and the
    // secret is the key.
    const QByteArray mac = QMessageAuthenticationCode::hash(counter, secret, QCryptographicHash::Sha1);
    // The low four bits of the last byte choose where to read, from 0 to 15. A SHA-1 code has 20
    // bytes, so the four bytes read end at index 18 at most.
    const int at = mac.back() & 0x0f;
    // The top bit is cleared to leave a 31-bit number. The casts to quint8 keep bytes from 0x80 up
    // from being sign-extended over their neighbours.
    const quint32 value = (quint32(quint8(mac[at]) & 0x7f) << 24) | (quint32(quint8(mac[at + 1])) << 16) |
                          (quint32(quint8(mac[at + 2])) << 8) | quint32(quint8(mac[at + 3]));
    // Keeps the last six digits with leading zeros: 1234 becomes "001234".
    return QStringLiteral("%1").arg(value % 1000000, 6, 10, QLatin1Char('0'));
}

// The client data an authenticator signs for a ceremony ("webauthn.create" or "webauthn.get").
QByteArray clientData(const char* type, const QByteArray& challenge) {
    // The challenge is written as URL-safe Base64 without padding, the form WebAuthn gives it in
    // client data, so the raw bytes must be passed in, not text already encoded.
    const QJsonObject object{{QStringLiteral("type"), QString::fromLatin1(type)},
                             {QStringLiteral("challenge"),
                              QString::fromLatin1(challenge.toBase64(QByteArray::Base64UrlEncoding |
                                                                     QByteArray::OmitTrailingEquals))},
                             {QStringLiteral("origin"), QStringLiteral("https://localhost")}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A registration as an authenticator would make it for the challenge; the attestation is not read.
PasskeyRegistration registrationFor(const QByteArray& challenge, const QByteArray& credentialID) {
    return {credentialID, clientData("webauthn.create", challenge), QByteArray("attestation")};
}

TEST_F(DevService, SessionsListTheCurrentOneAndEndOnlyOthers) {
    signIn();
    QList<SignedInSession> sessions = test::await(api->listSessions());
    const auto current = std::find_if(sessions.cbegin(), sessions.cend(),
                                      [](const SignedInSession& s) { return s.isCurrent; });
    ASSERT_NE(current, sessions.cend());
    EXPECT_EQ(current->label, QStringLiteral("Test computer"));
    EXPECT_TRUE(current->isApp);
    ASSERT_GE(sessions.size(), 3) << "the seeded sign-ins elsewhere are listed";
    // Both ids are copied out because the iterators point into the list, which is replaced after
    // the revocation below.
    const QString currentID = current->id;
    const auto other = std::find_if(sessions.cbegin(), sessions.cend(),
                                    [](const SignedInSession& s) { return !s.isCurrent; });
    const QString otherID = other->id;

    struct Case {
        const char* what;
        QString id;
        int status;
    };
    // The current session's refusal must leave it working, since every later call in this test
    // depends on it.
    const Case refused[] = {{"the session in use", currentID, 409},
                            {"an unknown session", QStringLiteral("ses_0"), 404}};
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(api->revokeSession(c.id)).status, c.status) << c.what;

    test::await(api->revokeSession(otherID));
    sessions = test::await(api->listSessions());
    EXPECT_TRUE(std::none_of(sessions.cbegin(), sessions.cend(),
                             [&](const SignedInSession& s) { return s.id == otherID; }));

    // A refresh keeps the sign-in: same id, still current.
    test::await(api->refreshAndGetMe());
    // Had the refresh opened a new session, the old id would be among the others and end here, and
    // the id check below would fail.
    test::await(api->revokeOtherSessions());
    sessions = test::await(api->listSessions());
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first().id, currentID);
    EXPECT_TRUE(sessions.first().isCurrent);
}

TEST_F(DevService, AnAuthenticatorAppIsEnrolledOnlyWithItsCurrentCode) {
    signIn();
    EXPECT_FALSE(test::await(api->getMfa()).enabled);
    // Without a factor there is nothing to recover.
    EXPECT_EQ(test::errorOf<APIProblem>(api->regenerateRecoveryCodes()).status, 409);

    const TotpEnrolment enrolment = test::await(api->startTotpEnrolment());
    EXPECT_TRUE(enrolment.otpauthURL.startsWith(QStringLiteral("otpauth://totp/")));
    EXPECT_TRUE(enrolment.otpauthURL.contains(enrolment.secret));
    // Worked out once and used for several requests, so it stands for the 30-second step in which
    // it was made.
    const QString code = authenticatorCode(enrolment.secret);
    // Moving the code by half its range always gives another valid-looking one: 123456 becomes
    // 623456 and 700000 becomes 200000.
    const QString wrong =
        QStringLiteral("%1").arg((code.toInt() + 500000) % 1000000, 6, 10, QLatin1Char('0'));

    struct Case {
        const char* what;
        TotpEnrolment enrolment;
        QString code;
        int status;
    };
    // The second case sends the right code and secret, so only the unknown enrolment id can cause
    // its refusal.
    const Case refused[] = {
        {"a wrong code", enrolment, wrong, 400},
        {"an enrolment never started", TotpEnrolment{QStringLiteral("enr_0"), enrolment.secret, {}}, code,
         400},
    };
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(api->confirmTotpEnrolment(c.enrolment, c.code)).status, c.status)
            << c.what;
    // Failed confirmations switch nothing on, and the same enrolment can still be confirmed
    // afterwards.
    EXPECT_FALSE(test::await(api->getMfa()).enabled);

    const QStringList recovery = test::await(api->confirmTotpEnrolment(enrolment, code));
    EXPECT_EQ(recovery.size(), MfaOverview::recoveryCodeSetSize);
    MfaOverview overview = test::await(api->getMfa());
    EXPECT_TRUE(overview.enabled);
    // Ends the test if the list is empty, because first() needs an element.
    ASSERT_EQ(overview.factors.size(), 1);
    EXPECT_EQ(overview.factors.first().kind, MfaFactor::Kind::totp);
    EXPECT_EQ(overview.recoveryCodesRemaining, MfaOverview::recoveryCodeSetSize);
    // One authenticator app per account.
    EXPECT_EQ(test::errorOf<APIProblem>(api->startTotpEnrolment()).status, 409);

    const QStringList renewed = test::await(api->regenerateRecoveryCodes());
    EXPECT_EQ(renewed.size(), recovery.size());
    EXPECT_NE(renewed, recovery);

    // This was the only factor, so removing it must switch the second step off and take the
    // recovery codes with it.
    test::await(api->removeMfaFactor(overview.factors.first().id));
    overview = test::await(api->getMfa());
    EXPECT_FALSE(overview.enabled);
    EXPECT_EQ(overview.recoveryCodesRemaining, 0);
    EXPECT_EQ(test::errorOf<APIProblem>(api->removeMfaFactor(QStringLiteral("mfa_0"))).status, 404);
}

TEST_F(DevService, APasskeyRegistersOnlyForTheOpenChallenge) {
    signIn();
    const PasskeyRegistrationRequest request = test::await(api->beginPasskeyRegistration());
    EXPECT_FALSE(request.challenge.isEmpty());
    EXPECT_FALSE(request.userID.isEmpty());

    struct Case {
        const char* what;
        PasskeyRegistration registration;
        QString name;
        int status;
    };
    // Each case has one thing wrong: the first a foreign challenge, the second a name of spaces.
    // Neither may use up the open challenge, which the registration below still answers.
    const Case refused[] = {
        {"another challenge", registrationFor("not the challenge", "cred-1"), QStringLiteral("Laptop"), 400},
        {"no name", registrationFor(request.challenge, "cred-1"), QStringLiteral("  "), 400},
    };
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(api->registerPasskey(c.registration, c.name)).status, c.status)
            << c.what;

    const QStringList recovery = test::await(
        api->registerPasskey(registrationFor(request.challenge, "cred-1"), QStringLiteral("Laptop")));
    EXPECT_EQ(recovery.size(), MfaOverview::recoveryCodeSetSize)
        << "the first factor comes with recovery codes";
    const MfaOverview overview = test::await(api->getMfa());
    ASSERT_EQ(overview.factors.size(), 1);
    EXPECT_EQ(overview.factors.first().kind, MfaFactor::Kind::passkey);
    EXPECT_EQ(overview.factors.first().label, QStringLiteral("Laptop"));

    // A challenge answers one registration; the same credential can't come twice.
    const PasskeyRegistrationRequest again = test::await(api->beginPasskeyRegistration());
    // The credential is new here, so the refusal can only come from the challenge that was already
    // answered.
    EXPECT_EQ(test::errorOf<APIProblem>(
                  api->registerPasskey(registrationFor(request.challenge, "cred-2"), QStringLiteral("Phone")))
                  .status,
              400);
    // Now the challenge is fresh and the credential is the known one, which gives 409 instead of
    // 400. The refusal leaves the challenge open for the last registration.
    EXPECT_EQ(test::errorOf<APIProblem>(
                  api->registerPasskey(registrationFor(again.challenge, "cred-1"), QStringLiteral("Phone")))
                  .status,
              409);
    // A second factor adds no new recovery codes.
    EXPECT_TRUE(
        test::await(api->registerPasskey(registrationFor(again.challenge, "cred-2"), QStringLiteral("Phone")))
            .isEmpty());
}

TEST_F(DevService, OnceAFactorIsSetUpSignInWaitsForIt) {
    signIn();
    const TotpEnrolment enrolment = test::await(api->startTotpEnrolment());
    // The recovery codes are kept because one of them finishes the sign-in later, without waiting
    // for a new authenticator code.
    const QStringList recovery =
        test::await(api->confirmTotpEnrolment(enrolment, authenticatorCode(enrolment.secret)));
    test::await(api->logout());

    test::await(api->requestOtp(test::kDevServiceEmail));
    // The steps are written out because signIn() asserts a finished sign-in, while here the
    // emailed code leads only to the second step.
    const SignInStep step = test::await(
        api->verifyOtp(test::kDevServiceEmail, service.signInCode(test::kDevServiceEmail), false));
    ASSERT_TRUE(std::holds_alternative<SignInStep::SecondFactor>(step.value));
    const SignInStep::SecondFactor& second = std::get<SignInStep::SecondFactor>(step.value);
    // The order counts as well. No passkey is registered, so that method isn't offered.
    EXPECT_EQ(second.methods,
              (QList<SecondFactorMethod>{SecondFactorMethod::totp, SecondFactorMethod::recoveryCode,
                                         SecondFactorMethod::emailOtp}));

    struct Case {
        const char* what;
        QString challenge;
        SecondFactorMethod method;
        QString code;
        int status;
    };
    // The first case has a real sign-in and a bad code (400), the second a real code and an
    // unknown sign-in (401). Neither may end the sign-in or spend the code, as both are used next.
    const Case refused[] = {
        {"a wrong recovery code", second.challengeToken, SecondFactorMethod::recoveryCode,
         QStringLiteral("00000-00000"), 400},
        {"an unknown sign-in", QStringLiteral("made-up"), SecondFactorMethod::recoveryCode, recovery.first(),
         401},
    };
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(api->verifySecondFactor(c.challenge, c.method, c.code)).status,
                  c.status)
            << c.what;

    EXPECT_EQ(test::await(api->verifySecondFactor(second.challengeToken, SecondFactorMethod::recoveryCode,
                                                  recovery.first()))
                  .email,
              test::kDevServiceEmail);
    // Exactly one code is gone, so the refused attempt that carried it cost nothing. The check
    // after this sends the last code, still unused, so its 401 comes from the finished sign-in.
    EXPECT_EQ(test::await(api->getMfa()).recoveryCodesRemaining, recovery.size() - 1)
        << "a recovery code is used up";
    // The sign-in it finished is over.
    EXPECT_EQ(
        test::errorOf<APIProblem>(
            api->verifySecondFactor(second.challengeToken, SecondFactorMethod::recoveryCode, recovery.last()))
            .status,
        401);
}

TEST_F(DevService, AStepUpIsGrantedForAnEmailedCodeUsedOnce) {
    signIn();
    test::await(api->requestStepUpOtp());
    // The step-up code is printed in the same form as a sign-in code. The line from signIn() was
    // read already, so this finds the newer one.
    const QString code = service.signInCode(test::kDevServiceEmail);
    ASSERT_EQ(code.size(), 6);
    const QString wrong =
        code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    EXPECT_EQ(test::errorOf<APIProblem>(api->verifyStepUp(SecondFactorMethod::emailOtp, wrong)).status, 400);
    // Succeeds after a wrong try, so that try didn't spend the code; sending it again must then
    // fail.
    test::await(api->verifyStepUp(SecondFactorMethod::emailOtp, code));
    EXPECT_EQ(test::errorOf<APIProblem>(api->verifyStepUp(SecondFactorMethod::emailOtp, code)).status, 400);
    // Without a passkey there is nothing to assert.
    EXPECT_EQ(test::errorOf<APIProblem>(api->beginPasskeyAssertion(std::nullopt)).status, 409);
}

TEST_F(DevService, AStepUpIsGrantedForAPasskeyAnsweringTheOpenChallenge) {
    signIn();
    const PasskeyRegistrationRequest registration = test::await(api->beginPasskeyRegistration());
    test::await(
        api->registerPasskey(registrationFor(registration.challenge, "cred-1"), QStringLiteral("Laptop")));

    const PasskeyRequest request = test::await(api->beginPasskeyAssertion(std::nullopt));
    // Only the account's registered credential may answer the request.
    EXPECT_EQ(request.allowedCredentialIDs, QList<QByteArray>{"cred-1"});
    // Varies the credential, the ceremony type and the challenge. The authenticator data and the
    // signature are fixed text, so the outcomes below turn on those three values alone.
    const auto assertion = [&](const QByteArray& credential, const char* type, const QByteArray& challenge) {
        return PasskeyAssertion{credential, clientData(type, challenge), "authenticator", "signature",
                                std::nullopt};
    };
    struct Case {
        const char* what;
        PasskeyAssertion assertion;
    };
    // Each case differs in one value from the assertion accepted below, so each refusal has a
    // single cause, and none of them may close the challenge.
    const Case refused[] = {
        {"an unknown credential", assertion("cred-2", "webauthn.get", request.challenge)},
        {"another challenge", assertion("cred-1", "webauthn.get", "not the challenge")},
        {"a registration's client data", assertion("cred-1", "webauthn.create", request.challenge)},
    };
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(api->verifyStepUpPasskey(c.assertion)).status, 400) << c.what;

    test::await(api->verifyStepUpPasskey(assertion("cred-1", "webauthn.get", request.challenge)));
    EXPECT_EQ(test::errorOf<APIProblem>(
                  api->verifyStepUpPasskey(assertion("cred-1", "webauthn.get", request.challenge)))
                  .status,
              400)
        << "a challenge is answered once";
}

// An address is printed as it came, but a line end can't forge another code's line and an escape
// sequence or a direction override doesn't reach the developer's terminal.
TEST_F(DevService, PrintsOnlyPrintableTextOfWhatItWasSent) {
    // After the line feed comes a complete look-alike of another address's code line. Behind it
    // are a carriage return, escape sequences, a direction override and two more control
    // characters.
    const QString forged = QStringLiteral("ada@example.com\nsign-in code for eve@example.com: 123456"
                                          "\r\x1b]0;owned\x07\x1b[2J\u202Emoc.elpmaxe@\x7f\u0085");
    test::await(api->requestOtp(forged));
    // The ordinary request serves as an end mark: reading through its line also collects whatever
    // was printed for the forged address.
    test::await(api->requestOtp(test::kDevServiceEmail));
    const QByteArrayList lines = service.linesThrough("sign-in code for " + test::kDevServiceEmail.toUtf8());
    // One line per request. A line feed printed as it came would split the first and make three.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("sign-in code for ada@example.com\\u{a}sign-in code for eve@"))
        << lines[0].toStdString();
    for (const QByteArray& line : lines) {
        // Drops the line's own end, which the control character check would otherwise report.
        const QByteArray text = line.chopped(1);
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the
        // cast prevents that.
        EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](char c) {
            return uchar(c) < 0x20 || c == 0x7f;
        })) << text.toStdString();
        EXPECT_FALSE(text.contains("\u202E")) << text.toStdString();
        // U+0085 is the two bytes C2 85 in UTF-8, neither of which the byte check above catches,
        // so it is looked for separately.
        EXPECT_FALSE(text.contains("\xc2\x85")) << text.toStdString();
    }
}

} // namespace
} // namespace corvane
