/*
 * Checks the in-memory secret store: initial texts come back as UTF-8 bytes, the other secrets it
 * asks for read as absent, and holders sharing one store through base-class pointers see each
 * other's writes, while a value already read stays as it was.
 */
#include "Secrets/InMemorySecretStore.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(InMemorySecretStore, StartsWithTheGivenTextsAsUTF8) {
    const InMemorySecretStore store({{Secret::deviceID, QStringLiteral("abc")}});
    EXPECT_EQ(store.read(Secret::deviceID), QByteArray("abc"));
    for (Secret other : {Secret::refreshToken, Secret::devicePrivateKey, Secret::deviceConfigToken})
        EXPECT_EQ(store.read(other), std::nullopt) << rawValue(other).toStdString();

    const InMemorySecretStore accented({{Secret::refreshToken, QStringLiteral("é")}});
    // The single character is stored as the two bytes C3 A9; a Latin-1 conversion would give the
    // one byte E9.
    EXPECT_EQ(accented.read(Secret::refreshToken), QByteArray("\xc3\xa9"));
}

TEST(InMemorySecretStore, EveryHolderSeesTheSameItems) {
    const auto store = std::make_shared<InMemorySecretStore>();
    const std::shared_ptr<SecretStore> sessionHolder = store;
    const std::shared_ptr<SecretStore> modelHolder = store;
    sessionHolder->writeString(QStringLiteral("rt"), Secret::refreshToken);
    EXPECT_EQ(modelHolder->readString(Secret::refreshToken), QStringLiteral("rt"));

    // A value read earlier is a copy: later writes don't change it.
    const auto before = modelHolder->read(Secret::refreshToken);
    sessionHolder->writeString(QStringLiteral("rt2"), Secret::refreshToken);
    EXPECT_EQ(before, QByteArray("rt"));
}
