// The security-key layer on this machine's real libfido2: enumeration, and a ceremony with no key
// attached ending at once as "not available". The CBOR and client data it builds on.

#include "Passkeys/Cbor.h"
#include "Passkeys/ClientData.h"
#include "Passkeys/Fido2SecurityKey.h"
#include "Passkeys/SecurityKeyPin.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace corvane::platform::passkeys;
using corvane::test::errorOf;

TEST(Fido2SecurityKey, WithoutAKeyEveryCeremonyEndsAsNotAvailable) {
    // Only a machine without a key can show this outcome, so an attached one skips the test
    // instead of failing it.
    if (!Fido2SecurityKey::attachedKeys().isEmpty())
        GTEST_SKIP() << "a security key is attached to this machine";
    int asked = 0;
    SecurityKeyPrompts prompts;
    prompts.touch = [&asked] { ++asked; };
    Fido2SecurityKey key(prompts, std::chrono::seconds(2));

    EXPECT_EQ(errorOf<SecurityKeyError>(
                  key.getAssertion({QStringLiteral("corvanevpn.com"), QByteArray(32, 'h'), {}}))
                  .kind,
              SecurityKeyError::Kind::notAvailable);
    EXPECT_EQ(
        errorOf<SecurityKeyError>(key.makeCredential({QStringLiteral("corvanevpn.com"), QByteArray(32, 'h'),
                                                      "user", QStringLiteral("ada@example.com")}))
            .kind,
        SecurityKeyError::Kind::notAvailable);
    EXPECT_EQ(asked, 0) << "the person was asked to touch a key that is not there";
    key.cancel(); // nothing runs: harmless
}

TEST(SecurityKeyPin, TheTypedTextIsWipedInPlaceAndThePinOnceUsed) {
    // Joining two strings gives this one a buffer of its own. A lone literal lives in read-only
    // data, where a wipe would have to detach first and leave the address compared below behind.
    QString typed = QString::number(4711) + QStringLiteral("é");
    const QChar* storage = typed.constData();
    const auto pin = SecurityKeyPin::fromTyped(typed);
    // QByteArray reads up to the first zero, so this also shows that the bytes are terminated. The
    // five characters make six bytes, because é takes two in UTF-8 (C3 A9).
    EXPECT_EQ(QByteArray(pin->data()), QByteArray("4711\xc3\xa9"));
    EXPECT_EQ(pin->size(), 6u);
    // The same characters, not a copy of them, are zero.
    EXPECT_EQ(typed.constData(), storage);
    // The length stays at five: the characters are overwritten, not removed.
    EXPECT_EQ(typed, QString(5, QChar(0)));

    // Taken before the wipe, and readable afterwards because the pin still owns the storage.
    const char* bytes = pin->data();
    const_cast<SecurityKeyPin&>(*pin).wipe();
    // Seven bytes are the six of the PIN and the terminator.
    EXPECT_EQ(QByteArray(bytes, 7), QByteArray(7, '\0'));
}

TEST(Fido2SecurityKey, AKeysTransportsAreTheOnesItNamesWithTheOneItIsReachedBy) {
    // The transport read from the path joins the reported ones, and the result is sorted without
    // duplicates. In the last row "lightning" and "internal" are dropped and three mentions of usb
    // become one, leaving ble and usb.
    const struct {
        const char* path;
        QStringList reported;
        QStringList transports;
    } cases[] = {
        {"/dev/hidraw3", {}, {"usb"}},
        {"/dev/hidraw3", {"usb", "nfc"}, {"nfc", "usb"}},
        {"nfc:/dev/nfc0", {}, {"nfc"}},
        {"pcsc://slot0", {"nfc", "usb"}, {"nfc", "usb"}},
        {"/dev/hidraw0", {"usb", "usb", "lightning", "internal", "ble"}, {"ble", "usb"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fido2SecurityKey::transports(QString::fromLatin1(c.path), c.reported), c.transports)
            << c.path;
}

TEST(Cbor, ItemsAreWrittenWithTheShortestHeads) {
    CborWriter writer;
    // Values up to 23 fit in the head byte (23 is 17), while 24 needs one more (18 18). A negative
    // n is stored as -1-n, so -1 is 20 and -25 is 38 18.
    writer.map(2).integer(0).integer(23).integer(24).integer(-1);
    writer.integer(-25).integer(256).integer(70000).text(QStringLiteral("é")).bytes(QByteArray(300, 'x'));
    EXPECT_EQ(writer.data().left(19).toHex(), QByteArray("a2001718182038181901001a0001117062c3a9"));
    // 59 announces a byte string with a two-byte length, and 012c is 300.
    EXPECT_EQ(writer.data().mid(19, 3).toHex(), QByteArray("59012c"));
    EXPECT_EQ(writer.data().size(), 19 + 3 + 300);
}

TEST(Cbor, AByteStringIsUnwrappedOnlyWhenItFillsTheItem) {
    EXPECT_EQ(cborByteString(QByteArray::fromHex("43616263")), QByteArray("abc"));
    EXPECT_EQ(cborByteString(QByteArray::fromHex("5803616263")), QByteArray("abc"));
    EXPECT_EQ(cborByteString(QByteArray::fromHex("40")), QByteArray(""));
    // In order: nothing, a byte too many, a byte too few, a text string, an indefinite length, and
    // a length with no content.
    for (const char* bad : {"", "4361626364", "436162", "63616263", "5f", "5803"})
        EXPECT_EQ(cborByteString(QByteArray::fromHex(bad)), std::nullopt) << bad;
}

TEST(ClientData, TheJsonNamesTheCeremonyChallengeAndOrigin) {
    // These bytes encode to "+/8A" in plain base64, so they exercise both characters that the
    // URL-safe alphabet replaces.
    const QByteArray json = ClientData::json(ClientData::Type::create, QByteArray::fromHex("fbff00"),
                                             QStringLiteral("corvanevpn.com"));
    EXPECT_EQ(
        json,
        QByteArray(
            R"({"type":"webauthn.create","challenge":"-_8A","origin":"https://corvanevpn.com","crossOrigin":false})"));
    EXPECT_FALSE(QJsonDocument::fromJson(json).isNull());
    EXPECT_EQ(ClientData::hash(json).size(), 32);
}
