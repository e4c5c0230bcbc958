#include "FakeSecretService.h"
#include "PrivateSessionBus.h"

#include "Keychain/KeychainItems.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

using namespace corvane;
using namespace corvane::platform;

// How the item calls take answers the test run's keyring never gives. The keychain connects to the
// session bus once for the process, so each test runs again in a child on a bus of its own, where
// the fake is the Secret Service.

namespace {

const KeychainQuery kItem{QStringLiteral("answers.test"), QStringLiteral("device-id"),
                          QStringLiteral("TEAM.group")};

keychain::SecretAttributes attributesOf(const KeychainQuery& item) {
    return {{QStringLiteral("service"), item.service},
            {QStringLiteral("accessGroup"), item.accessGroup.value_or(QString())},
            {QStringLiteral("account"), item.account},
            {QStringLiteral("xdg:schema"), QStringLiteral("corvane.keychain.GenericPassword")}};
}

// The call made on a thread of its own while this one's loop lets the fake answer.
qint32 fromWorker(const std::function<qint32()>& call) {
    qint32 status = 1;
    const std::unique_ptr<QThread> worker(QThread::create([&] { status = call(); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    EXPECT_TRUE(worker->isFinished()) << "the keychain call never ended";
    worker->wait();
    return status;
}

} // namespace

TEST(KeychainServiceAnswers, ValuesCrossInTheClearOnlyWhenTheServiceDoesNotOfferTheEncryptedTransfer) {
    if (!test::inChildOnBus()) {
        const test::PrivateSessionBus bus;
        test::runInChildOnBus(bus.address());
        return;
    }
    const struct {
        const char* refusal;
        qint32 status;
        bool plain;
    } cases[] = {
        {"org.freedesktop.DBus.Error.NotSupported", KeychainStatus::success, true},
        // Any other refusal is a failure, never a reason to send the value in the clear.
        {"org.freedesktop.DBus.Error.AccessDenied", KeychainStatus::serviceFailure, false},
    };
    for (const auto& c : cases) {
        test::FakeSecretService service({.refusingEncrypted = QString::fromLatin1(c.refusal)});
        service.addItem(attributesOf(kItem), "stored");
        QByteArray data;
        EXPECT_EQ(fromWorker([&] { return KeychainItems::system()->copyMatching(kItem, &data); }), c.status)
            << c.refusal;
        EXPECT_EQ(data, c.status == KeychainStatus::success ? QByteArray("stored") : QByteArray())
            << c.refusal;
        EXPECT_EQ(service.calls().contains(QStringLiteral("OpenSession plain")), c.plain) << c.refusal;
        EXPECT_TRUE(
            service.calls().contains(QStringLiteral("OpenSession dh-ietf1024-sha256-aes128-cbc-pkcs7")));
        if (c.plain) {
            ASSERT_EQ(fromWorker([&] { return KeychainItems::system()->update(kItem, "replaced"); }),
                      KeychainStatus::success);
            ASSERT_EQ(fromWorker([&] { return KeychainItems::system()->copyMatching(kItem, &data); }),
                      KeychainStatus::success);
            EXPECT_EQ(data, QByteArray("replaced"));
        }
    }
}

TEST(KeychainServiceAnswers, AChangeThatWantsThePersonIsDismissedAndReportedAsLocked) {
    if (!test::inChildOnBus()) {
        const test::PrivateSessionBus bus;
        test::runInChildOnBus(bus.address());
        return;
    }
    test::FakeSecretService service({.promptsOnChange = true});
    EXPECT_EQ(fromWorker([&] { return KeychainItems::system()->add(kItem, "new"); }),
              KeychainStatus::interactionNotAllowed);
    EXPECT_EQ(service.calls().filter(QStringLiteral("Dismiss")).size(), 1);
    EXPECT_EQ(service.itemCount(), 0);

    service.addItem(attributesOf(kItem), "stored");
    EXPECT_EQ(fromWorker([&] { return KeychainItems::system()->remove(kItem); }),
              KeychainStatus::interactionNotAllowed);
    EXPECT_EQ(service.calls().filter(QStringLiteral("Dismiss")).size(), 2);
    EXPECT_EQ(service.itemCount(), 1);
}
