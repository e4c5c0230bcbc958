#include "DarwinNotifications/DarwinNotificationCenter.h"

#include "CenterListening.h"
#include "TestPeer.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSignalSpy>

#include <algorithm>

using namespace corvane::platform;
using corvane::test::runPeer;
using corvane::test::startPeer;

TEST(DarwinNotificationCenter, PosterObservesItsOwnNotification) {
    auto& center = DarwinNotificationCenter::shared();
    ASSERT_TRUE(center.isAvailable()) << "tests run on a session bus";
    QObject context;
    int requests = 0, others = 0;
    center.observe(QStringLiteral("com.hollin.corvanevpn.widget-request"), &context, [&] { ++requests; });
    center.observe(QStringLiteral("com.hollin.corvanevpn.need-config"), &context, [&] { ++others; });
    QSignalSpy posted(&center, &DarwinNotificationCenter::posted);

    center.post(QStringLiteral("com.hollin.corvanevpn.widget-request"));
    ASSERT_TRUE(posted.wait(30000));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(others, 0);
}

TEST(DarwinNotificationCenter, CrossesProcessesBothWays) {
    auto& center = DarwinNotificationCenter::shared();
    const QString name = QStringLiteral("com.hollin.corvanevpn.need-config");
    ASSERT_TRUE(corvane::test::listening(center));

    // Another process posts; we observe. Other test programs share the bus and post too, so look
    // for the name among what arrives.
    QSignalSpy posted(&center, &DarwinNotificationCenter::posted);
    runPeer({QStringLiteral("notify-post"), name});
    const auto arrived = [&] {
        return std::any_of(posted.begin(), posted.end(), [&](const QList<QVariant>& arguments) {
            return arguments.value(0).toString() == name;
        });
    };
    while (!arrived())
        ASSERT_TRUE(posted.wait(30000)) << "the peer's notification never arrived";

    // We post; another process observes.
    auto waiter = startPeer({QStringLiteral("notify-wait"), name, QStringLiteral("30000")});
    ASSERT_TRUE(waiter->waitForReadyRead(30000));
    EXPECT_EQ(waiter->readLine().trimmed(), "ready");
    center.post(name);
    ASSERT_TRUE(waiter->waitForFinished(30000));
    EXPECT_EQ(waiter->exitCode(), 0) << "the peer never saw the notification";
}

// Made on the main thread, the center returns before the bus confirmed anything; the confirmation
// arrives through the event loop, and a wait for it hears of it once, also when it came first.
TEST(DarwinNotificationCenter, ListensWithoutWaitingForTheBus) {
    DarwinNotificationCenter center(QDBusConnection::sessionBus());
    ASSERT_TRUE(center.isAvailable());
    EXPECT_FALSE(center.isListening());
    QObject context;
    int early = 0;
    center.whenListening(&context, [&] { ++early; });
    EXPECT_EQ(early, 0);

    ASSERT_TRUE(corvane::test::listening(center));
    EXPECT_EQ(early, 1);
    int late = 0;
    center.whenListening(&context, [&] { ++late; });
    EXPECT_EQ(late, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(early, 1);

    // Another process's posting reaches this center, not only the shared one.
    QSignalSpy posted(&center, &DarwinNotificationCenter::posted);
    const QString name = QStringLiteral("com.hollin.corvanevpn.test-listening");
    runPeer({QStringLiteral("notify-post"), name});
    while (!posted.contains(QVariantList{name}))
        ASSERT_TRUE(posted.wait(30000)) << "the peer's notification never arrived";
}

TEST(DarwinNotificationCenter, WithoutABusNothingIsDeliveredAndNothingBreaks) {
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    DarwinNotificationCenter center(none);
    EXPECT_FALSE(center.isAvailable());
    QObject context;
    bool fired = false;
    center.observe(QStringLiteral("x"), &context, [&] { fired = true; });
    bool confirmed = false;
    center.whenListening(&context, [&] { confirmed = true; });
    center.post(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(fired);
    EXPECT_FALSE(center.isListening());
    EXPECT_FALSE(confirmed);
}
