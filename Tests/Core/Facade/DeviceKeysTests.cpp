/*
 * Checks that DeviceKeys makes one private key, keeps it in the secret store and derives the
 * public key from it. Tests prepare and inspect the store through its items, and use the fail
 * switches to make single operations throw. The first key request on an empty store writes to it,
 * so a test that needs a particular key must store that key beforehand.
 */
#include "FacadeTestSupport.h"

#include "Facade/Keys/DeviceKeys.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;

namespace {

struct KeysFixture {
    // Declared before keys, which is initialised from it; members are built in order of
    // declaration.
    std::shared_ptr<FlakySecretStore> secrets = std::make_shared<FlakySecretStore>();
    DeviceKeys keys{secrets};
};

} // namespace

TEST(DeviceKeys, TheFirstCallMakesAndStoresTheKeyAndLaterCallsReadIt) {
    KeysFixture f;
    const Curve25519PrivateKey first = f.keys.privateKey();
    const Curve25519PrivateKey second = f.keys.privateKey();

    EXPECT_EQ(first, second);
    EXPECT_EQ(first.rawRepresentation().size(), 32);
    EXPECT_EQ(f.secrets->items.read(Secret::devicePrivateKey), first.rawRepresentation()); // raw, not base64
    // A separate store gets a different key, so the key is not fixed or derived from something
    // both share.
    EXPECT_NE(DeviceKeys(std::make_shared<FlakySecretStore>()).privateKey(), first);
}

TEST(DeviceKeys, KeysAreX25519InWireGuardsTextForm) {
    // The key pair of RFC 7748, section 6.1.
    KeysFixture f;
    f.secrets->items.write(
        QByteArray::fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"),
        Secret::devicePrivateKey);

    EXPECT_EQ(f.keys.publicKeyBase64(),
              QString::fromLatin1(
                  QByteArray::fromHex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a")
                      .toBase64()));
    EXPECT_EQ(f.keys.privateKeyBase64(), QStringLiteral("dwfdEzIKpN08UxAdMmUyMz8GB5lxoQdroFr5aF10XLh="));
    // 32 bytes in base64 take 44 characters, padding included.
    EXPECT_EQ(f.keys.publicKeyBase64().size(), 44);
}

TEST(DeviceKeys, ThePublicKeyOfAFreshStoreCreatesThePair) {
    KeysFixture f;
    const QString publicKey = f.keys.publicKeyBase64();
    ASSERT_TRUE(f.secrets->items.read(Secret::devicePrivateKey));
    EXPECT_EQ(publicKey, f.keys.publicKeyBase64());
}

TEST(DeviceKeys, AStoredKeyOfTheWrongSizeFailsAndStays) {
    // One byte short, one byte long, and empty. An empty entry counts as a damaged key, not as a
    // missing one, so no new key is made.
    for (const QByteArray& stored : {QByteArray(31, '\x01'), QByteArray(33, '\x01'), QByteArray()}) {
        SCOPED_TRACE(stored.size());
        KeysFixture f;
        f.secrets->items.write(stored, Secret::devicePrivateKey);
        EXPECT_THROW(f.keys.privateKey(), CryptoKeyError);
        EXPECT_THROW(f.keys.publicKeyBase64(), CryptoKeyError);
        // Overwriting it would silently change the device's identity, so the stored bytes must
        // survive both failures.
        EXPECT_EQ(f.secrets->items.read(Secret::devicePrivateKey), stored);
    }
}

TEST(DeviceKeys, SecretStoreFailuresPassOnAndAnUnstoredKeyIsDropped) {
    KeysFixture f;
    f.secrets->failReads = true;
    EXPECT_THROW(f.keys.privateKey(), KeychainError);

    f.secrets->failReads = false;
    f.secrets->failWrites = true;
    // A key that could not be stored is not handed out, since the next call would make a different
    // one.
    EXPECT_THROW(f.keys.privateKey(), KeychainError);
    EXPECT_FALSE(f.secrets->items.read(Secret::devicePrivateKey));

    f.secrets->failWrites = false;
    const Curve25519PrivateKey key = f.keys.privateKey();
    EXPECT_EQ(f.secrets->items.read(Secret::devicePrivateKey), key.rawRepresentation());
}

TEST(DeviceKeys, ResetForgetsTheDeviceButNotTheSession) {
    KeysFixture f;
    f.keys.privateKey();
    f.secrets->items.writeString(QStringLiteral("device-1"), Secret::deviceID);
    f.secrets->items.writeString(QStringLiteral("{\"token\":\"t\"}"), Secret::deviceConfigToken);
    f.secrets->items.writeString(QStringLiteral("refresh"), Secret::refreshToken);

    // The first failed delete ends it: nothing after the private key goes.
    f.secrets->failRemoves = true;
    EXPECT_THROW(f.keys.reset(), KeychainError);
    EXPECT_TRUE(f.secrets->items.read(Secret::deviceID));
    EXPECT_TRUE(f.secrets->items.read(Secret::deviceConfigToken));

    f.secrets->failRemoves = false;
    f.keys.reset();
    // The refresh token is absent from this list because it belongs to the session, which outlives
    // the device's keys.
    for (Secret gone : {Secret::devicePrivateKey, Secret::deviceID, Secret::deviceConfigToken})
        EXPECT_FALSE(f.secrets->items.read(gone)) << rawValue(gone).toStdString();
    EXPECT_EQ(f.secrets->items.readString(Secret::refreshToken), QStringLiteral("refresh"));
}
