/*
 * Runs one set of tests against the in-memory store, the keychain store and the keychain store
 * behind the remembering one, so that callers can swap them freely. Each small struct supplies a
 * make() function, and the typed fixture calls it to get a new store for every test, then removes
 * all secrets when the test ends. The tests use only the SecretStore interface and cover absence,
 * replacement, removal, exact bytes and strict UTF-8 decoding.
 */
#include "Secrets/InMemorySecretStore.h"
#include "Secrets/KeychainStore.h"
#include "Secrets/RememberingSecretStore.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <memory>

using namespace corvane;

// What every caller relies on, checked against both stores: the keychain one on the test run's
// real Secret Service.

namespace {

struct InMemory {
    static std::shared_ptr<SecretStore> make() { return std::make_shared<InMemorySecretStore>(); }
};

struct Keychain {
    static std::shared_ptr<SecretStore> make() {
        // A service of its own, so that no other test's items are in sight.
        return std::make_shared<KeychainStore>(QStringLiteral("com.hollin.corvanevpn.test.") +
                                                   QUuid::createUuid().toString(QUuid::WithoutBraces),
                                               QStringLiteral("TEAM.com.hollin.corvanevpn"),
                                               QStringLiteral("TEAM.com.hollin.corvanevpn.shared"), true);
    }
};

// The keychain behind the memory that the application puts in front of it.
struct RememberedKeychain {
    // Builds on Keychain::make(), so this variant gets a service name of its own as well.
    static std::shared_ptr<SecretStore> make() {
        return std::make_shared<RememberingSecretStore>(Keychain::make());
    }
};

template <typename Store> class SecretStoreContract : public ::testing::Test {
protected:
    // Keychain items outlive the store object, so they have to be deleted here; for the in-memory
    // store this changes nothing that lasts.
    ~SecretStoreContract() override {
        for (Secret secret : allCases<Secret>())
            store->remove(secret);
    }

    std::shared_ptr<SecretStore> store = Store::make();
};

struct StoreNames {
    // The name becomes part of the test name, as in SecretStoreContract/Keychain. The last branch
    // takes every remaining type, so a type added to the list needs its own branch or it will be
    // reported as RememberedKeychain.
    template <typename T> static std::string GetName(int) {
        if constexpr (std::is_same_v<T, InMemory>)
            return "InMemory";
        else if constexpr (std::is_same_v<T, Keychain>)
            return "Keychain";
        else
            return "RememberedKeychain";
    }
};

using Stores = ::testing::Types<InMemory, Keychain, RememberedKeychain>;
TYPED_TEST_SUITE(SecretStoreContract, Stores, StoreNames);

} // namespace

TYPED_TEST(SecretStoreContract, ASecretNeverWrittenReadsAbsentAndDeletesWithoutError) {
    for (Secret secret : allCases<Secret>()) {
        // The `this->` is required: the fixture is a template base class, and a plain `store`
        // would not be looked up in it.
        EXPECT_EQ(this->store->read(secret), std::nullopt) << rawValue(secret).toStdString();
        EXPECT_EQ(this->store->readString(secret), std::nullopt) << rawValue(secret).toStdString();
    }
    // The sign-out chain on a computer that never registered runs to its end, and again.
    for (int round = 0; round < 2; ++round)
        for (Secret secret : {Secret::devicePrivateKey, Secret::deviceID, Secret::deviceConfigToken})
            EXPECT_NO_THROW(this->store->remove(secret)) << rawValue(secret).toStdString();
}

TYPED_TEST(SecretStoreContract, WritesReplaceAndDeletesRemoveOnlyTheirOwnSecret) {
    this->store->writeString(QStringLiteral("first"), Secret::deviceID);
    this->store->writeString(QStringLiteral("second"), Secret::deviceID);
    this->store->writeString(QStringLiteral("token"), Secret::refreshToken);
    EXPECT_EQ(this->store->readString(Secret::deviceID), QStringLiteral("second"));
    EXPECT_EQ(this->store->read(Secret::devicePrivateKey), std::nullopt);

    // Two secrets are stored at this point, so the checks can tell a removal of one from a removal
    // of all.
    this->store->remove(Secret::deviceID);
    EXPECT_EQ(this->store->read(Secret::deviceID), std::nullopt);
    EXPECT_EQ(this->store->readString(Secret::refreshToken), QStringLiteral("token"));
}

TYPED_TEST(SecretStoreContract, BytesComeBackExactly) {
    QByteArray key(32, '\0');
    // Gives 32 different bytes, from 255 at index 0 down to 38 at index 31. The byte 0xFF never
    // occurs in UTF-8, so a store that passed the key through text would not return it intact.
    for (int i = 0; i < key.size(); ++i)
        key[i] = char(255 - i * 7);
    this->store->write(key, Secret::devicePrivateKey);
    EXPECT_EQ(this->store->read(Secret::devicePrivateKey), key);

    this->store->write(QByteArray(), Secret::deviceConfigToken);
    const auto empty = this->store->read(Secret::deviceConfigToken);
    ASSERT_TRUE(empty.has_value()) << "zero stored bytes are a value, not absence";
    EXPECT_TRUE(empty->isEmpty());
}

TYPED_TEST(SecretStoreContract, TextReadsBackOnlyFromUTF8) {
    struct Case {
        QByteArray stored;
        std::optional<QString> text;
    };
    // Malformed bytes must read as absent text, not as text with replacement characters. Lengths
    // are given explicitly because a plain literal would end at the zero byte in "a\0b". A leading
    // byte order mark is kept as a character.
    const Case cases[] = {
        {QByteArray("\xff\xfe", 2), std::nullopt},
        {QByteArray("\xc0\xaf", 2), std::nullopt},     // overlong "/"
        {QByteArray("\xed\xa0\x80", 3), std::nullopt}, // a UTF-16 surrogate
        {QByteArray("ab\xe2\x82", 4), std::nullopt},   // cut inside a character
        {QByteArray(), QString()},
        {QByteArray("a\0b", 3), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {QByteArray("\xef\xbb\xbfid", 5), QString(QChar(0xFEFF)) + QStringLiteral("id")},
        {QStringLiteral("Gerät ✓ 🔑").toUtf8(), QStringLiteral("Gerät ✓ 🔑")},
    };
    for (const Case& c : cases) {
        this->store->write(c.stored, Secret::refreshToken);
        const auto text = this->store->readString(Secret::refreshToken);
        // Compares presence first, so that text where none is expected, or the reverse, fails even
        // though the content check below is then skipped.
        EXPECT_EQ(text.has_value(), c.text.has_value()) << c.stored.toHex().toStdString();
        if (text && c.text) {
            EXPECT_EQ(*text, *c.text) << c.stored.toHex().toStdString();
        }
    }

    // A null QString is stored as zero bytes, which still count as a value.
    this->store->writeString(QString(), Secret::deviceID);
    EXPECT_EQ(this->store->read(Secret::deviceID), QByteArray());
    const auto empty = this->store->readString(Secret::deviceID);
    ASSERT_TRUE(empty.has_value()) << "an empty text reads back as an empty text, not absent";
    EXPECT_TRUE(empty->isEmpty());
}
