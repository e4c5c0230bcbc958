/*
 * Runs the key exchange and the sealing of secrets without a bus. Two exchanges are begun, each is
 * finished with the other's public key, and what one resulting key seals the other must open. The
 * remaining tests feed in public keys and sealed texts that have to be refused, which shows as an
 * empty optional.
 */
#include "Keychain/SessionCrypto.h"

#include <gtest/gtest.h>

using namespace corvane::platform::keychain;

// The session's key exchange and sealing, both sides in this process; the service's side is the test
// run's keyring (KeychainItems tests).

namespace {

// The 1024-bit prime of RFC 2409's second group.
const QByteArray kPrime = QByteArray::fromHex(
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF");

struct Pair {
    SessionKey ours;
    SessionKey theirs;
};

// Both exchanges must have begun before either can finish, since each needs the other's public
// key.
Pair agreedKeys() {
    std::optional<SessionKeyExchange> ours = SessionKeyExchange::begin();
    std::optional<SessionKeyExchange> theirs = SessionKeyExchange::begin();
    EXPECT_TRUE(ours && theirs) << "libcrypto is installed";
    std::optional<SessionKey> ourKey = ours->finish(theirs->publicKey());
    std::optional<SessionKey> theirKey = theirs->finish(ours->publicKey());
    EXPECT_TRUE(ourKey && theirKey);
    return {*std::move(ourKey), *std::move(theirKey)};
}

} // namespace

TEST(KeychainSessionCrypto, BothSidesOfAnExchangeOpenWhatTheOtherSealed) {
    const Pair keys = agreedKeys();
    for (const QByteArray& value : {QByteArray(), QByteArray("k"), QByteArray(15, 'a'), QByteArray(16, '\0'),
                                    QByteArray(17, '\xff'), QByteArray(1000, '\x5a')}) {
        const std::optional<SessionKey::Sealed> sealed = keys.ours.seal(value);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->iv.size(), 16);
        // PKCS#7 always pads, a whole block when the value fills its last one.
        EXPECT_EQ(sealed->cipherText.size(), (value.size() / 16 + 1) * 16) << value.size();
        EXPECT_EQ(keys.theirs.open(sealed->iv, sealed->cipherText), value) << value.size();
    }
    const std::optional<SessionKey::Sealed> first = keys.ours.seal("same");
    const std::optional<SessionKey::Sealed> second = keys.ours.seal("same");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->iv, second->iv) << "every value has an IV of its own";
    EXPECT_NE(first->cipherText, second->cipherText);
}

TEST(KeychainSessionCrypto, APublicKeyOutsideTheGroupIsRefused) {
    const std::optional<SessionKeyExchange> exchange = SessionKeyExchange::begin();
    ASSERT_TRUE(exchange);
    // 1024 bits are 128 bytes. It is an upper bound, as a number with leading zero bytes may be
    // written shorter.
    EXPECT_LE(exchange->publicKey().size(), 128);
    QByteArray belowPrime = kPrime;
    // The prime ends in ff, so fe makes it the prime minus one.
    belowPrime[belowPrime.size() - 1] = char(0xfe);
    // In order: no number, 0, 1, the prime, the prime minus one, and a number too long for the
    // group. With 0, 1 or the prime minus one the shared secret could take only one or two values,
    // whatever the private key.
    for (const QByteArray& key : {QByteArray(), QByteArray(1, '\0'), QByteArray(1, '\x01'), kPrime,
                                  belowPrime, QByteArray(129, '\xff')})
        EXPECT_FALSE(exchange->finish(key)) << key.toHex().toStdString();
}

TEST(KeychainSessionCrypto, ATextOfTheWrongShapeIsNotOpened) {
    const Pair keys = agreedKeys();
    const std::optional<SessionKey::Sealed> sealed = keys.ours.seal("value");
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(keys.theirs.open(sealed->iv, QByteArray()));
    // "value" seals to one block of 16 bytes, so 15 is no whole number of blocks. The last case
    // halves the IV instead.
    EXPECT_FALSE(keys.theirs.open(sealed->iv, sealed->cipherText.left(15)));
    EXPECT_FALSE(keys.theirs.open(sealed->iv.left(8), sealed->cipherText));
}
