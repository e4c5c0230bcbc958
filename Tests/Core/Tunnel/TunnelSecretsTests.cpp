/*
 * Checks the bundle of device identifier, private key and optional token as it is loaded from a
 * secret store, saved back, coded as JSON and described as text. The identifier and key are
 * required and the token is not, which shapes both loading and decoding. A wrapper around the
 * in-memory store throws for chosen items, so the tests can tell a failed read from a missing item
 * and see how far a save got before it stopped.
 */
#include "Tunnel/TunnelSecrets.h"

#include "Coding/CodingErrors.h"
#include "Secrets/InMemorySecretStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <stdexcept>

using namespace corvane;

namespace {

const QByteArray kKey(32, '\x07');
const QByteArray kToken(R"({"token":"secret-token","expiresAt":"2026-03-05T14:30:15Z"})");

// An in-memory store whose chosen items fail to read or write, as a locked keychain would.
class FailingStore final : public SecretStore {
public:
    // Items listed here throw, whereas an item that is merely missing reads as an empty optional;
    // loading has to keep these two cases apart.
    QSet<Secret> failingReads;
    QSet<Secret> failingWrites;
    // Open to the tests, which reach past the failure checks to prepare items and to see what a
    // failed save left behind.
    InMemorySecretStore items;

    std::optional<QByteArray> read(Secret secret) const override {
        if (failingReads.contains(secret))
            throw std::runtime_error("read failed");
        return items.read(secret);
    }
    void write(const QByteArray& data, Secret secret) override {
        if (failingWrites.contains(secret))
            throw std::runtime_error("write failed");
        items.write(data, secret);
    }
    void remove(Secret secret) override { items.remove(secret); }
};

// Without withToken the token item is not touched, so one stored earlier would remain.
void fill(SecretStore& store, bool withToken) {
    store.writeString(QStringLiteral("device-1"), Secret::deviceID);
    store.write(kKey, Secret::devicePrivateKey);
    if (withToken)
        store.write(kToken, Secret::deviceConfigToken);
}

} // namespace

TEST(TunnelSecrets, BuildsFromTheStoreOnlyWhenTheDeviceIsSetUpAndPassesOnAllButTheTokensFailures) {
    FailingStore store;
    EXPECT_FALSE(TunnelSecrets::fromStore(store)) << "empty store";

    fill(store, false);
    const auto withoutToken = TunnelSecrets::fromStore(store);
    ASSERT_TRUE(withoutToken);
    EXPECT_EQ(*withoutToken, (TunnelSecrets{QStringLiteral("device-1"), kKey, std::nullopt}));
    EXPECT_EQ(QJsonDocument::fromJson(withoutToken->jsonData()).object().keys(),
              (QStringList{"deviceID", "privateKey"}));

    store.items.write(kToken, Secret::deviceConfigToken);
    EXPECT_EQ(TunnelSecrets::fromStore(store)->configToken, kToken);

    // A store that can't read the identifier or the key says so: that is no device without a key.
    for (const Secret failing : {Secret::devicePrivateKey, Secret::deviceID}) {
        // Assigning replaces the whole set, so exactly one item fails in each pass.
        store.failingReads = {failing};
        EXPECT_THROW(TunnelSecrets::fromStore(store), std::runtime_error) << rawValue(failing).toStdString();
    }
    // A token that can't be read is left out, as a missing one is.
    store.failingReads = {Secret::deviceConfigToken};
    // Declared outside the macro so the result can be compared afterwards. The token is still in
    // the store at this point, so an empty one here comes from the swallowed read failure.
    std::optional<TunnelSecrets> tokenUnread;
    EXPECT_NO_THROW(tokenUnread = TunnelSecrets::fromStore(store));
    EXPECT_EQ(tokenUnread, (TunnelSecrets{QStringLiteral("device-1"), kKey, std::nullopt}));

    store.failingReads.clear();
    // The bytes ff and fe never occur in UTF-8. Such an identifier counts as a device that isn't
    // set up, and nothing is thrown.
    store.items.write(QByteArray("\xff\xfe", 2), Secret::deviceID);
    EXPECT_FALSE(TunnelSecrets::fromStore(store)) << "an identifier that is no UTF-8";
}

TEST(TunnelSecrets, SavingWritesInOrderAndStopsAtTheFirstFailure) {
    InMemorySecretStore store;
    fill(store, true);
    const TunnelSecrets fresh{QStringLiteral("device-2"), QByteArray(32, '\x01'), std::nullopt};
    fresh.save(store);
    EXPECT_EQ(TunnelSecrets::fromStore(store), fresh);
    EXPECT_FALSE(store.read(Secret::deviceConfigToken)) << "an absent token removes the old one";

    FailingStore failing;
    fill(failing, true);
    // The identifier is written before the key, so it is already the new one when the key write
    // throws. Nothing is rolled back, and the step that would remove the token is not reached.
    failing.failingWrites = {Secret::devicePrivateKey};
    EXPECT_THROW(fresh.save(failing), std::runtime_error);
    EXPECT_EQ(failing.items.readString(Secret::deviceID), QStringLiteral("device-2"));
    EXPECT_EQ(failing.items.read(Secret::devicePrivateKey), kKey);
    EXPECT_EQ(failing.items.read(Secret::deviceConfigToken), kToken) << "later items keep their old values";
}

TEST(TunnelSecrets, JsonCarriesBytesAsBase64) {
    const TunnelSecrets secrets{QStringLiteral("device-1"), kKey, kToken};
    const QJsonObject object = QJsonDocument::fromJson(secrets.jsonData()).object();
    // 32 bytes are ten groups of three plus two left over: 11 groups of four characters make 44,
    // and two leftover bytes take a single "=".
    EXPECT_EQ(object.value("privateKey").toString().size(), 44);
    EXPECT_TRUE(object.value("privateKey").toString().endsWith(QLatin1StringView("=")));
    EXPECT_FALSE(object.value("privateKey").toString().endsWith(QLatin1StringView("==")));
    EXPECT_EQ(TunnelSecrets::fromJsonData(secrets.jsonData()), secrets);

    // A null token reads like a missing one. "AAAA" stands for three bytes, so decoding does not
    // insist on a 32-byte key.
    EXPECT_FALSE(TunnelSecrets::fromJsonData(R"({"deviceID":"d","privateKey":"AAAA","configToken":null})")
                     .configToken);
    for (const char* bytes :
         {R"({"deviceID":"d"})", R"({"privateKey":"AAAA"})", R"({"deviceID":1,"privateKey":"AAAA"})",
          R"({"deviceID":"d","privateKey":"not base64!"})"})
        EXPECT_THROW(TunnelSecrets::fromJsonData(bytes), coding::DecodingError) << bytes;

    EXPECT_NE(secrets, (TunnelSecrets{QStringLiteral("device-1"), kKey, std::nullopt}));
    // The two values differ in the token alone, so the hash has to take it in.
    EXPECT_NE(qHash(secrets), qHash(TunnelSecrets{QStringLiteral("device-1"), kKey, QByteArray("other")}));
}

TEST(TunnelSecrets, DescriptionHidesKeyAndToken) {
    // The key is readable text here, unlike kKey, so that a search in the description would find
    // it.
    const TunnelSecrets secrets{QStringLiteral("device-1"), QByteArray("private-key-bytes"), kToken};
    const QString text = secrets.description();
    EXPECT_TRUE(text.contains(QLatin1StringView("device-1")));
    // Base64 forms and the token's inner value are searched for too, since printing the JSON or a
    // part of it would give the secret away just as well.
    for (const QByteArray& secret : {secrets.privateKey, secrets.privateKey.toBase64(), kToken,
                                     kToken.toBase64(), QByteArray("secret-token")})
        EXPECT_FALSE(text.contains(QString::fromUtf8(secret))) << text.toStdString();
}
