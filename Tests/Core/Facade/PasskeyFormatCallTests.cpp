// The passkey options read from the service and the credentials written to it, byte for byte.

#include "Facade/Conversion/PasskeyFormats.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace corvane;

namespace {

// QJsonDocument gives a null document for text it can't parse, and its object() is then empty, so
// a typo in a test's JSON shows up as a missing key rather than a parse error.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Serialises the credential's whole property map, so the tests below compare complete output and
// notice an extra, missing or reordered key.
QByteArray written(const passkey::CredentialJSON& credential) {
    return coding::serializeJson(credential.object.additionalProperties);
}

// The problem expected whenever challenge or user ID bytes don't decode. It is compared as a
// whole, so its code, message and status 500 are all part of what callers can rely on.
APIProblem malformed() {
    return APIProblem(QStringLiteral("unexpected_response"),
                      QStringLiteral("The passkey request was malformed"), 500);
}

// Bytes whose standard base64 holds "+", "/" and "=": "+/8=".
const QByteArray kAwkwardID = QByteArray::fromHex("fbff");

} // namespace

// Decoding accepts both alphabets, padded or not, while encoding has one form. "-_8" has three
// characters, so one "=" completes the group of four, and it yields the same bytes fb ff as
// "+/8=".
TEST(PasskeyBase64URL, DecodesUnpaddedURLAndStandardText) {
    struct Case {
        const char* text;
        // No value means the text must be refused. That differs from an empty array, which is the
        // valid result for empty text.
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {"YWI", QByteArray("ab")},                            // three characters: one "=" appended
        {"YWJj", QByteArray("abc")},                          // four: none
        {"-_8", kAwkwardID},                                  // URL alphabet
        {"+/8", kAwkwardID},                                  // standard alphabet, unpadded
        {"+/8=", kAwkwardID},                                 // standard alphabet, padded
        {"", QByteArray()},          {"YWJjZ", std::nullopt}, // length mod 4 = 1
        {"YW=j", std::nullopt},                               // padding inside
        {"YW*j", std::nullopt},                               // outside the alphabet
        {"YWé", std::nullopt},
    };
    // The text is read as UTF-8 so that "é" arrives as one character outside the alphabet rather
    // than as two stray bytes. The streamed text names the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(passkey::bytesFromBase64URL(QString::fromUtf8(c.text)), c.bytes) << c.text;
    // Writing gives the URL alphabet without padding, whichever spelling the bytes were read from.
    EXPECT_EQ(passkey::base64URL(kAwkwardID), QStringLiteral("-_8"));
}

// The middle credential, "YWJjZ", has five characters, a length no base64 text can have. It is
// dropped without failing the request, and the other two keep their order as "ab" and "abc". The
// last entry shows that an ID without a type is enough.
TEST(PasskeyOptions, AnAssertionRequestKeepsTheCredentialsThatDecode) {
    const PasskeyRequest request = passkey::assertionRequest(object(R"({"publicKey":{
        "challenge":"-_8","rpId":"corvanevpn.com","timeout":60000,
        "allowCredentials":[{"id":"YWI","type":"public-key","transports":["internal"]},{"id":"YWJjZ"},{"id":"YWJj"}]},
        "mediation":"optional"})"));

    EXPECT_EQ(request, (PasskeyRequest{QStringLiteral("corvanevpn.com"), kAwkwardID, {"ab", "abc"}}));
    // Options without allowCredentials are valid and give an empty list, not a reading failure.
    EXPECT_TRUE(passkey::assertionRequest(object(R"({"publicKey":{"challenge":"YWI","rpId":"r"}})"))
                    .allowedCredentialIDs.isEmpty());
}

TEST(PasskeyOptions, ARegistrationRequestNamesTheRelyingPartyAndUser) {
    const PasskeyRegistrationRequest request = passkey::registrationRequest(object(R"({"publicKey":{
        "challenge":"YWJj","rp":{"id":"corvanevpn.com","name":"CorvaneVPN"},
        "user":{"id":"-_8","name":"ada@example.com","displayName":"Ada"},"pubKeyCredParams":[]}})"));

    EXPECT_EQ(request, (PasskeyRegistrationRequest{QStringLiteral("corvanevpn.com"), "abc", kAwkwardID,
                                                   QStringLiteral("ada@example.com")}));
}

// Two kinds of failure are kept apart: text that is present but isn't base64 gives the malformed
// APIProblem, while a key that is missing or of the wrong JSON type gives a DecodingError.
TEST(PasskeyOptions, UndecodableBytesAreAMalformedRequestAndMissingKeysAReadingFailure) {
    const char* malformedOptions[] = {
        R"({"publicKey":{"challenge":"YWJjZ","rpId":"r"}})",
    };
    for (const char* json : malformedOptions)
        try {
            passkey::assertionRequest(object(json));
            // Reached when nothing was thrown. An exception of another type passes the handler
            // below and fails the test through the framework.
            ADD_FAILURE() << json;
        } catch (const APIProblem& problem) {
            EXPECT_EQ(problem, malformed());
        }
    // The first case spoils the challenge and the second the user ID, where "Y" alone is one
    // character over a multiple of four. Unlike an allowed credential, neither can be dropped, so
    // the whole request fails.
    for (const char* json :
         {R"({"publicKey":{"challenge":"YWJjZ","rp":{"id":"r"},"user":{"id":"YWI","name":"n"}}})",
          R"({"publicKey":{"challenge":"YWI","rp":{"id":"r"},"user":{"id":"Y","name":"n"}}})"})
        try {
            passkey::registrationRequest(object(json));
            ADD_FAILURE() << json;
        } catch (const APIProblem& problem) {
            EXPECT_EQ(problem, malformed());
        }

    // The options must sit inside "publicKey"; the same fields at the top level aren't found.
    EXPECT_THROW(passkey::assertionRequest(object(R"({"challenge":"YWI","rpId":"r"})")),
                 coding::DecodingError);
    // A number where text belongs is a reading failure too, not a malformed request.
    EXPECT_THROW(passkey::assertionRequest(object(R"({"publicKey":{"challenge":7,"rpId":"r"}})")),
                 coding::DecodingError);
    // Here the user is missing altogether.
    EXPECT_THROW(passkey::registrationRequest(object(R"({"publicKey":{"challenge":"YWI","rp":{"id":"r"}}})")),
                 coding::DecodingError);
}

TEST(PasskeyCredentials, AnAssertionIsWrittenByteForByte) {
    // The last field is the user handle; without a value, its key must be left out of the JSON
    // rather than written as null.
    PasskeyAssertion assertion{kAwkwardID, "{\"type\":\"webauthn.get\"}", "auth", "sig", std::nullopt};

    passkey::CredentialJSON withoutHandle = passkey::assertionJSON(assertion);
    EXPECT_EQ(withoutHandle.credentialID, QStringLiteral("-_8"));
    // The exact text fixes the alphabetical key order and the unpadded encoding: "auth" becomes
    // "YXV0aA" and "sig" becomes "c2ln". The credential ID is written twice, as id and rawId.
    EXPECT_EQ(
        written(withoutHandle),
        R"({"clientExtensionResults":{},"id":"-_8","rawId":"-_8","response":{"authenticatorData":"YXV0aA",)"
        R"("clientDataJSON":"eyJ0eXBlIjoid2ViYXV0aG4uZ2V0In0","signature":"c2ln"},"type":"public-key"})");

    // With a handle present, "u1" is written as "dTE" after the signature, and the rest of the
    // output stays the same.
    assertion.userHandle = QByteArray("u1");
    EXPECT_EQ(
        written(passkey::assertionJSON(assertion)),
        R"({"clientExtensionResults":{},"id":"-_8","rawId":"-_8","response":{"authenticatorData":"YXV0aA",)"
        R"("clientDataJSON":"eyJ0eXBlIjoid2ViYXV0aG4uZ2V0In0","signature":"c2ln","userHandle":"dTE"},)"
        R"("type":"public-key"})");
}

TEST(PasskeyCredentials, ARegistrationIsWrittenByteForByte) {
    // The raw attestation "att" becomes "YXR0", the attachment is written as "cross-platform", and
    // the transports keep the order given.
    const passkey::CredentialJSON credential =
        passkey::registrationJSON({kAwkwardID,
                                   "{\"type\":\"webauthn.create\"}",
                                   "att",
                                   AuthenticatorAttachment::crossPlatform,
                                   {QStringLiteral("nfc"), QStringLiteral("usb")}});

    EXPECT_EQ(credential.credentialID, QStringLiteral("-_8"));
    EXPECT_EQ(
        written(credential),
        R"({"authenticatorAttachment":"cross-platform","clientExtensionResults":{},"id":"-_8","rawId":"-_8",)"
        R"("response":{"attestationObject":"YXR0","clientDataJSON":"eyJ0eXBlIjoid2ViYXV0aG4uY3JlYXRlIn0",)"
        R"("transports":["nfc","usb"]},"type":"public-key"})");

    // An authenticator built into the computer says so, and a key that names no transport sends none.
    const QByteArray platformKey =
        written(passkey::registrationJSON({kAwkwardID, "{}", "att", AuthenticatorAttachment::platform, {}}));
    // The remaining checks look for fragments, since the full layout is already fixed by the
    // comparison above.
    EXPECT_TRUE(platformKey.contains(R"("authenticatorAttachment":"platform")")) << platformKey.constData();
    EXPECT_TRUE(platformKey.contains(R"("transports":[])")) << platformKey.constData();
}
