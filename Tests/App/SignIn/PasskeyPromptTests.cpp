// The passkey prompt over a security key: the client data the key signs, the relying-party check,
// how the key's failures reach the flows, and that every waiting request ends.

#include "FakeSecurityKey.h"

#include "Security/PasskeyPrompt.h"
#include "Security/RelyingParty.h"
#include "SignIn/AuthorizationError.h"

#include "Passkeys/ClientData.h"
#include "Passkeys/SecurityKey.h"

#include "AwaitTask.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace corvane;
using corvane::signintest::FakeSecurityKey;
using platform::passkeys::SecurityKeyError;
using Code = AuthorizationError::Code;

namespace {

const QUrl kService(QStringLiteral("https://api.corvanevpn.com/v1"));
const QString kRelyingParty = QStringLiteral("corvanevpn.com");

// The key is declared before the prompt because the prompt's initialiser uses it. Both share the
// one object, so a test can steer the key and read what it was asked.
struct PasskeyPromptTest : ::testing::Test {
    std::shared_ptr<FakeSecurityKey> key = std::make_shared<FakeSecurityKey>();
    PasskeyPrompt prompt{key, kService};
};

// Text that isn't a JSON object gives an empty object, so a bad answer shows up as a failed
// comparison.
QJsonObject parsed(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// Notes the code that the task failed with.
QCoro::Task<> failureCode(QCoro::Task<PasskeyAssertion> task, std::shared_ptr<std::optional<Code>> code) {
    // Success leaves the code empty, and an exception of another type passes on to whoever awaits
    // this task. The code is shared so that the test can read it while the task is still held.
    try {
        co_await std::move(task);
    } catch (const AuthorizationError& error) {
        *code = error.code;
    }
}

} // namespace

TEST_F(PasskeyPromptTest, AnAssertionIsSignedOverTheClientDataThatComesBack) {
    // Two credentials for the same relying party, one without a user ID, so either kind of user
    // handle may come back.
    const QByteArray first = key->enrol(kRelyingParty, QByteArray());
    const QByteArray second = key->enrol(kRelyingParty, "user-7");

    // The unknown ID comes first to show that it reaches the key and is passed over there. The
    // byte 0xff makes the challenge differ between plain and URL base64.
    const PasskeyAssertion assertion = test::await(
        prompt.assertion({kRelyingParty, "challenge\xff", {QByteArray("unknown"), second, first}}));

    // The ten challenge bytes become 14 characters: the last byte encodes as "_w", where plain
    // base64 would give "/w==". Comparing the whole object also catches an extra member.
    EXPECT_EQ(parsed(assertion.clientDataJSON), QJsonObject({{"type", "webauthn.get"},
                                                             {"challenge", "Y2hhbGxlbmdl_w"},
                                                             {"origin", "https://corvanevpn.com"},
                                                             {"crossOrigin", false}}));
    // Must stop the test on failure, since the next lines read element 0.
    ASSERT_EQ(key->assertionRequests.size(), 1);
    EXPECT_EQ(key->assertionRequests[0].clientDataHash,
              platform::passkeys::ClientData::hash(assertion.clientDataJSON));
    // The order is part of the check: the IDs reach the key as the request listed them.
    EXPECT_EQ(key->assertionRequests[0].allowedCredentialIDs, (QList<QByteArray>{"unknown", second, first}));
    // Ties the parts of the answer together: it holds only if the signature covers exactly this
    // authenticator data and this JSON.
    EXPECT_TRUE(key->verifies(assertion.credentialID, assertion.authenticatorData, assertion.clientDataJSON,
                              assertion.signature));
    // The key answered with the credential it found first; an empty user handle reads as none.
    EXPECT_EQ(assertion.userHandle,
              assertion.credentialID == second ? std::optional<QByteArray>("user-7") : std::nullopt);
}

TEST_F(PasskeyPromptTest, ARegistrationCarriesTheKeysDataInANoneAttestation) {
    const PasskeyRegistration registration = test::await(
        prompt.registerPasskey({kRelyingParty, "abc", "user-1", QStringLiteral("ada@example.com")}));

    EXPECT_EQ(parsed(registration.clientDataJSON)["type"], "webauthn.create");
    // The three bytes of "abc" in URL base64.
    EXPECT_EQ(parsed(registration.clientDataJSON)["challenge"], "YWJj");
    ASSERT_EQ(key->credentialRequests.size(), 1);
    EXPECT_EQ(key->credentialRequests[0].userID, "user-1");
    EXPECT_EQ(key->credentialRequests[0].userName, QStringLiteral("ada@example.com"));
    // {"fmt": "none", "attStmt": {}, "authData": <bytes>} in canonical CBOR.
    const QByteArray data = key->lastCredentialData();
    // The expected bytes end in 58, a CBOR byte string whose length fits in the one byte after it;
    // below 24 or from 256 the head would differ. The key's data is 87 bytes up to the end of the
    // 32-byte ID plus 77 of public key, 164 in all, so the length byte is a4.
    ASSERT_TRUE(data.size() >= 24 && data.size() < 256); // a one-byte length
    EXPECT_EQ(registration.attestationObject,
              QByteArray::fromHex("a363666d74646e6f6e656761747453746d74a068617574684461746158") +
                  char(data.size()) + data);
    // The key that made it, not this computer: it goes with the key and is reached the key's ways.
    EXPECT_EQ(registration.attachment, AuthenticatorAttachment::crossPlatform);
    // The list the key answers with, passed on in the same order.
    EXPECT_EQ(registration.transports, (QStringList{QStringLiteral("nfc"), QStringLiteral("usb")}));
}

TEST(RelyingParty, OnlyTheServicesOwnDomainMayAskForAPasskey) {
    // A relying party must be the service's host or a parent domain cut at a dot:
    // "pi.corvanevpn.com" ends the host's text but starts inside a label. Public suffixes such as
    // "com" and "co.uk" are refused though they are cut at a dot, and an IP address must match
    // whole, so "0.0.1" fails. Port and letter case of the service don't matter, but the relying
    // party itself must be in lower case.
    const struct {
        const char* relyingParty;
        const char* service;
        bool allowed;
    } cases[] = {
        {"api.corvanevpn.com", "https://api.corvanevpn.com/v1", true},
        {"corvanevpn.com", "https://api.corvanevpn.com/v1", true},
        {"corvanevpn.com", "https://API.CorvaneVPN.com:8443/v1", true},
        {"127.0.0.1", "http://127.0.0.1:4711/v1", true},
        {"evil.example", "https://api.corvanevpn.com/v1", false},
        {"pi.corvanevpn.com", "https://api.corvanevpn.com/v1", false},
        {"vpn.com", "https://api.corvanevpn.com/v1", false},
        {"com", "https://api.corvanevpn.com/v1", false},
        {"co.uk", "https://api.corvanevpn.co.uk/v1", false},
        {"0.0.1", "http://127.0.0.1/v1", false},
        {"CorvaneVPN.com", "https://api.corvanevpn.com/v1", false},
        {"corvanevpn.com\",\"x", "https://api.corvanevpn.com/v1", false},
        {"", "https://api.corvanevpn.com/v1", false},
        {"corvanevpn.com", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            RelyingParty::isService(QString::fromUtf8(c.relyingParty), QUrl(QString::fromUtf8(c.service))),
            c.allowed)
            << c.relyingParty << " for " << c.service;
}

TEST_F(PasskeyPromptTest, AForeignRelyingPartyIsRefusedBeforeTheKeyIsAsked) {
    test::LogCapture log;
    // With this credential the key could answer if it were asked, so the failure can only come
    // from the prompt's own check.
    key->enrol(QStringLiteral("evil.example"), QByteArray());

    EXPECT_EQ(
        test::errorOf<AuthorizationError>(prompt.assertion({QStringLiteral("evil.example"), "c", {}})).code,
        Code::failed);
    EXPECT_EQ(test::errorOf<AuthorizationError>(
                  prompt.registerPasskey({QStringLiteral("evil.example"), "c", "u", "n"}))
                  .code,
              Code::failed);

    // The key notes a request before doing anything else, so empty lists prove that it was never
    // called.
    EXPECT_TRUE(key->assertionRequests.isEmpty());
    EXPECT_TRUE(key->credentialRequests.isEmpty());
    // One line for each of the two refusals.
    EXPECT_EQ(log.linesOf(QStringLiteral("com.hollin.corvanevpn.passkey")).size(), 2);
}

TEST_F(PasskeyPromptTest, TheKeysFailuresArriveAsTheCodesTheFlowsTellApart) {
    // Five kinds become three codes: an absent key and a cancellation keep their own, and the
    // other three are all plain failures.
    const struct {
        SecurityKeyError::Kind kind;
        Code code;
    } cases[] = {{SecurityKeyError::Kind::notAvailable, Code::notHandled},
                 {SecurityKeyError::Kind::cancelled, Code::canceled},
                 {SecurityKeyError::Kind::refused, Code::failed},
                 {SecurityKeyError::Kind::timedOut, Code::failed},
                 {SecurityKeyError::Kind::failed, Code::failed}};
    for (const auto& c : cases) {
        // A new capture for each kind, so the count below covers this round's two requests and
        // nothing earlier.
        test::LogCapture log;
        // Set once for both requests. The key checks it before it looks for a credential, so none
        // needs to be enrolled here.
        key->failure = c.kind;
        EXPECT_EQ(test::errorOf<AuthorizationError>(prompt.assertion({kRelyingParty, "c", {}})).code, c.code);
        EXPECT_EQ(
            test::errorOf<AuthorizationError>(prompt.registerPasskey({kRelyingParty, "c", "u", "n"})).code,
            c.code);
        const QStringList lines = log.linesOf(QStringLiteral("com.hollin.corvanevpn.passkey"));
        // Cancellation is logged here as well, so each kind must give two lines. The assertion
        // also guards the access to the first line.
        ASSERT_EQ(lines.size(), 2) << static_cast<int>(c.kind);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("passkey request failed: ")))
            << lines[0].toStdString();
    }
}

TEST_F(PasskeyPromptTest, AnAnswerWithoutItsSignatureIsAnInvalidResponseAndNotLogged) {
    test::LogCapture log;
    // Without a credential the key would refuse, and the code would be failed instead of
    // invalidResponse.
    key->enrol(kRelyingParty, QByteArray());
    key->dropsSignature = true;

    EXPECT_EQ(test::errorOf<AuthorizationError>(prompt.assertion({kRelyingParty, "c", {}})).code,
              Code::invalidResponse);
    EXPECT_TRUE(log.linesOf(QStringLiteral("com.hollin.corvanevpn.passkey")).isEmpty());
}

TEST_F(PasskeyPromptTest, ARequestThatANewerOneReplacesEndsAsCancelled) {
    key->enrol(kRelyingParty, QByteArray());
    // Must be set before the first request, which would otherwise be answered at once.
    key->holds = true;

    auto first = std::make_shared<std::optional<Code>>();
    // A QCoro task runs as soon as it is called, up to its first real wait, so this request is
    // already held by the key when the next line starts.
    QCoro::Task<> waiting = failureCode(prompt.assertion({kRelyingParty, "one", {}}), first);
    QCoro::Task<PasskeyAssertion> second = prompt.assertion({kRelyingParty, "two", {}});

    // Starting the second request has to end the first within that same call, since nothing has
    // run an event loop in between.
    EXPECT_EQ(*first, Code::canceled) << "the first request was left waiting";
    // Only the second request is still held. Its challenge, "two", encodes as "dHdv", which shows
    // that the answer belongs to it.
    key->release();
    const PasskeyAssertion answer = test::await(std::move(second));
    EXPECT_EQ(parsed(answer.clientDataJSON)["challenge"], "dHdv");
    test::await(std::move(waiting));
}

TEST(PasskeyPromptLifetime, ADestroyedPromptEndsItsWaitingRequest) {
    auto key = std::make_shared<FakeSecurityKey>();
    key->enrol(kRelyingParty, QByteArray());
    key->holds = true;
    // Held by a unique_ptr, outside the fixture, so that the test can destroy it while a request
    // is waiting.
    auto prompt = std::make_unique<PasskeyPrompt>(key, kService);
    QCoro::Task<PasskeyRegistration> creating = prompt->registerPasskey({kRelyingParty, "c", "u", "n"});

    prompt.reset();

    // Exactly one cancel must reach the key, which outlives the prompt because the test holds it
    // too.
    EXPECT_EQ(key->cancels, 1);
    // The task outlives the prompt and must still end, with the code of a cancellation.
    EXPECT_EQ(test::errorOf<AuthorizationError>(std::move(creating)).code, Code::canceled);
}
