#include "Secrets/InMemorySecretStore.h"
#include "Secrets/KeychainError.h"
#include "Secrets/KeychainStore.h"
#include "Secrets/RememberingSecretStore.h"
#include "Secrets/SecretsOnWorker.h"
#include "Secrets/Wipe.h"
#include "Tunnel/TunnelSecrets.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <atomic>

using namespace corvane;
using corvane::test::await;

namespace {

// Passes every call on to the store behind and counts it; fails every call with the given status
// while `failing` is set, as a locked or vanished Secret Service does; a read may be held until
// released.
class WatchedStore final : public SecretStore {
public:
    explicit WatchedStore(std::shared_ptr<SecretStore> behind) : m_behind(std::move(behind)) {}

    std::optional<QByteArray> read(Secret secret) const override {
        ++calls;
        readThreads.append(QThread::currentThread());
        // Bounded, so that a read held on the main thread fails the test instead of hanging it.
        if (holdReads && !released.tryAcquire(1, 5000))
            heldTooLong = true;
        failIfSet(QStringLiteral("read "), secret);
        return m_behind->read(secret);
    }
    void write(const QByteArray& data, Secret secret) override {
        ++calls;
        failIfSet(QStringLiteral("write "), secret);
        m_behind->write(data, secret);
    }
    void remove(Secret secret) override {
        ++calls;
        failIfSet(QStringLiteral("delete "), secret);
        m_behind->remove(secret);
    }

    mutable std::atomic<int> calls = 0;
    std::atomic<qint32> failing = 0;
    std::atomic<bool> holdReads = false;
    mutable std::atomic<bool> heldTooLong = false;
    mutable QSemaphore released;
    // Only read once the worker is idle.
    mutable QList<QThread*> readThreads;

private:
    void failIfSet(const QString& what, Secret secret) const {
        if (const qint32 status = failing)
            throw KeychainError(status, what + rawValue(secret));
    }

    std::shared_ptr<SecretStore> m_behind;
};

std::shared_ptr<KeychainStore> keychainOfItsOwn() {
    return std::make_shared<KeychainStore>(QStringLiteral("com.hollin.corvanevpn.test.") +
                                               QUuid::createUuid().toString(QUuid::WithoutBraces),
                                           QStringLiteral("TEAM.com.hollin.corvanevpn"),
                                           QStringLiteral("TEAM.com.hollin.corvanevpn.shared"), true);
}

// The error a task ends with; a status of 0 when it ends without one.
template <typename T> KeychainError failureOf(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const KeychainError& e) {
        return e;
    }
    return KeychainError(0, QStringLiteral("no error"));
}

class RememberingSecrets : public ::testing::Test {
protected:
    ~RememberingSecrets() override {
        watched->failing = 0;
        for (Secret secret : allCases<Secret>())
            keychain->remove(secret);
    }

    std::shared_ptr<KeychainStore> keychain = keychainOfItsOwn();
    std::shared_ptr<WatchedStore> watched = std::make_shared<WatchedStore>(keychain);
    std::shared_ptr<RememberingSecretStore> store = std::make_shared<RememberingSecretStore>(watched);
};

// A secret dropped where this program holds its only copy leaves zeros behind; a copy still shared
// is left to its other holders.
TEST(SecretWipe, OverwritesOnlyTheLastCopyOfASecret) {
    QByteArray alone("refresh-token");
    EXPECT_TRUE(wipe(alone));
    EXPECT_EQ(alone, QByteArray(13, '\0'));

    QByteArray held("private-key");
    const QByteArray elsewhere = held;
    EXPECT_FALSE(wipe(held));
    EXPECT_EQ(held, "private-key");
    EXPECT_EQ(elsewhere, "private-key");

    QByteArray none;
    EXPECT_FALSE(wipe(none));
}

} // namespace

TEST_F(RememberingSecrets, WrittenOnTheWorkerAndReadBackFromMemoryOnceLoaded) {
    await(writeSecretString(store, QStringLiteral("device-1"), Secret::deviceID));
    await(writeSecret(store, QByteArray(32, '\x07'), Secret::devicePrivateKey));
    EXPECT_EQ(keychain->readString(Secret::deviceID), QStringLiteral("device-1")) << "in the real keychain";

    // A new run: nothing remembered yet. The launch reads every secret once, on the worker.
    auto restarted = std::make_shared<WatchedStore>(keychain);
    auto fresh = std::make_shared<RememberingSecretStore>(restarted);
    await(preloadSecrets(fresh));
    EXPECT_EQ(restarted->calls, static_cast<int>(allCases<Secret>().size()));
    for (QThread* thread : restarted->readThreads)
        EXPECT_NE(thread, QCoreApplication::instance()->thread()) << "no read on the main thread";

    // Every later read, on any thread, is answered from memory.
    const int before = restarted->calls;
    EXPECT_EQ(fresh->readString(Secret::deviceID), QStringLiteral("device-1"));
    EXPECT_EQ(fresh->read(Secret::deviceConfigToken), std::nullopt);
    const std::optional<TunnelSecrets> secrets = await(readTunnelSecrets(fresh));
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->deviceID, QStringLiteral("device-1"));
    EXPECT_EQ(secrets->privateKey, QByteArray(32, '\x07'));
    EXPECT_EQ(restarted->calls, before);

    // A deletion goes through and is remembered as absent.
    await(removeSecret(fresh, Secret::deviceID));
    EXPECT_EQ(fresh->read(Secret::deviceID), std::nullopt);
    EXPECT_EQ(keychain->read(Secret::deviceID), std::nullopt);
    EXPECT_EQ(await(readTunnelSecrets(fresh)), std::nullopt);
}

TEST_F(RememberingSecrets, AFailingKeychainPassesItsErrorOnAndIsAskedAgainNextTime) {
    constexpr qint32 locked = -25308;
    watched->failing = locked;
    await(preloadSecrets(store)); // failures are left to the reads that need the values
    EXPECT_EQ(failureOf(readSecretString(store, Secret::refreshToken)),
              KeychainError(locked, QStringLiteral("read refresh-token")));
    EXPECT_EQ(failureOf(readTunnelSecrets(store)), KeychainError(locked, QStringLiteral("read device-id")));
    EXPECT_EQ(failureOf(writeSecretString(store, QStringLiteral("d"), Secret::deviceID)),
              KeychainError(locked, QStringLiteral("write device-id")));
    EXPECT_EQ(failureOf(removeSecret(store, Secret::deviceOwner)),
              KeychainError(locked, QStringLiteral("delete device-owner")));

    // Unlocked again: what failed was not remembered, so the keychain is asked and answers.
    watched->failing = 0;
    keychain->writeString(QStringLiteral("device-2"), Secret::deviceID);
    EXPECT_EQ(await(readSecretString(store, Secret::deviceID)), QStringLiteral("device-2"));

    // A write that fails after a good read forgets the value: the keychain may or may not hold it.
    watched->failing = locked;
    EXPECT_EQ(failureOf(writeSecretString(store, QStringLiteral("device-3"), Secret::deviceID)).status,
              locked);
    EXPECT_EQ(failureOf(readSecretString(store, Secret::deviceID)).status, locked) << "not the old value";
}

TEST_F(RememberingSecrets, TheMainThreadKeepsTurningWhileTheKeychainIsSlow) {
    watched->holdReads = true;
    QCoro::Task<std::optional<QString>> reading = readSecretString(store, Secret::deviceID);
    // The event loop runs other work while the read waits on the worker.
    bool turned = false;
    // The read can only end after this release, which only a turn of the event loop makes.
    QTimer::singleShot(0, [&] {
        turned = true;
        watched->released.release();
    });
    EXPECT_EQ(await(std::move(reading)), std::nullopt);
    EXPECT_TRUE(turned);
    EXPECT_FALSE(watched->heldTooLong) << "the read waited for nothing the main thread had to do";
}

TEST(RememberingSecretStore, ReadsAndWritesFromManyThreadsEndAsTheLastWriteLeftThem) {
    auto behind = std::make_shared<InMemorySecretStore>();
    RememberingSecretStore store(behind);
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t)
        threads.append(QThread::create([&store, t] {
            for (int i = 0; i < 200; ++i) {
                store.writeString(QString::number(t), Secret::deviceOwner);
                store.read(Secret::deviceOwner);
            }
        }));
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    EXPECT_EQ(store.readString(Secret::deviceOwner), behind->readString(Secret::deviceOwner))
        << "memory agrees with the store behind";
}
