/*
 * Checks the traffic between the driver and the extension in both directions. Messages go to a
 * running tunnel and are compared with the extension's journal; hand-offs come back through the
 * shared defaults, where the tests store values in the extension's place and the driver takes
 * them. The fixture clears those defaults before each test, so a value found there was put there
 * by the test itself or by the calls it made.
 */
#include "DriverFixture.h"

#include "AwaitTask.h"

#include "Preferences/Preferences.h"

#include <DarwinNotifications/DarwinNotificationCenter.h>
#include <Defaults/Defaults.h>

#include <gtest/gtest.h>

#include <QTest>

namespace corvane::test {
namespace {

class ProviderMessages : public DriverFixture {
protected:
    // The base constructor has already run and emptied this domain, so the suite opened here
    // starts without old hand-offs.
    ProviderMessages() {
        const auto name = Preferences::appGroup();
        EXPECT_TRUE(name);
        m_appGroup = platform::Defaults::suite(*name);
    }

    // The extension must be listening before the driver starts the tunnel. Waiting for the
    // connected status matters because messages are sent only to a tunnel that is up.
    void connect() {
        startExtension();
        test::await(m_driver->install());
        test::await(m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::location("de"),
                                    options(), secrets()));
        ASSERT_TRUE(waitForStatus(platform::VPNStatus::connected));
    }

    platform::Defaults* m_appGroup = nullptr;
};

TEST_F(ProviderMessages, EveryMessageReachesTheRunningExtension) {
    connect();
    const QDateTime until = QDateTime::currentDateTimeUtc().addSecs(600);
    EXPECT_TRUE(test::await(m_driver->pauseProtection(until)));
    auto status = test::await(m_driver->status());
    ASSERT_TRUE(status);
    // The time travels in whole seconds: a pause until 12:10:00.750 is reported as 12:10:00, so
    // the expected value is cut in the same way.
    EXPECT_EQ(status->pausedUntil, QDateTime::fromSecsSinceEpoch(until.toSecsSinceEpoch(), Qt::UTC));
    // This is the pause server of the sample config, not its normal 10.64.0.1.
    EXPECT_EQ(status->dns, QList<QString>{"9.9.9.9"});

    test::await(m_driver->resumeProtection());
    EXPECT_EQ(test::await(m_driver->status())->pausedUntil, std::nullopt);
    test::await(m_driver->setShowRecentBlocks(true));
    test::await(m_driver->checkPlacement());
    test::await(m_driver->send(secrets()));
    test::await(m_driver->send(config("n3", "198.51.100.3:51820")));
    // The new config reached the tunnel as a message, without a restart: the node changes from n1
    // to n3.
    EXPECT_EQ(test::await(m_driver->status())->nodeID, "n3");
    test::await(m_driver->forgetSecrets());
    EXPECT_TRUE(m_appGroup->boolean(SharedNames::signedOut));

    // The filter keeps the order of the journal, so this checks the sequence too. Each of the
    // three status requests above has its own line.
    EXPECT_EQ(
        m_extension->journal().filter("message "),
        (QStringList{"message pauseProtection", "message status", "message resumeProtection",
                     "message status", "message setShowRecentBlocks", "message checkPlacement",
                     "message setSecrets", "message setConfig", "message status", "message forgetSecrets"}));
}

TEST_F(ProviderMessages, NothingIsSentToATunnelThatIsDown) {
    // The process is running and the configuration is installed, but no tunnel was started, so an
    // empty message list shows that the driver held the messages back.
    startExtension();
    test::await(m_driver->install());
    EXPECT_EQ(test::await(m_driver->status()), std::nullopt);
    EXPECT_FALSE(test::await(m_driver->pauseProtection(QDateTime::currentDateTimeUtc().addSecs(60))));
    test::await(m_driver->send(config("n1", "198.51.100.1:51820")));
    test::await(m_driver->forgetSecrets());
    EXPECT_TRUE(m_appGroup->boolean(SharedNames::signedOut)); // found by the extension when it next starts
    EXPECT_TRUE(m_extension->journal().filter("message ").isEmpty());
}

TEST_F(ProviderMessages, HandOffsAreTakenOnce) {
    struct NeedConfigRow {
        QVariant stored;
        std::optional<NeedConfigReason> expected;
    };
    // Unknown text and a value that isn't text, here 42, both give no reason. They are still
    // removed, or they would be read again at each later call.
    for (const NeedConfigRow& row :
         QList<NeedConfigRow>{{"location_starting", NeedConfigReason::locationStarting},
                              {"failover_exhausted", NeedConfigReason::failoverExhausted},
                              {"bogus", std::nullopt},
                              {42, std::nullopt}}) {
        m_appGroup->set(row.stored, SharedNames::needConfig);
        EXPECT_EQ(corvane::test::await(m_driver->takeNeedConfigReason()), row.expected)
            << row.stored.toString().toStdString();
        EXPECT_FALSE(m_appGroup->object(SharedNames::needConfig)); // removed either way
    }
    EXPECT_EQ(corvane::test::await(m_driver->takeNeedConfigReason()), std::nullopt);

    struct FreeStopRow {
        QString stored;
        FailureReason expected;
    };
    // Unlike the reason above, an unknown text isn't dropped here: "whatever" still reports a
    // stop, as dataAllowanceExhausted.
    for (const FreeStopRow& row : QList<FreeStopRow>{{"plan_expired", FailureReason::planExpired},
                                                     {"whatever", FailureReason::dataAllowanceExhausted}}) {
        m_appGroup->set(row.stored, SharedNames::freeStop);
        EXPECT_EQ(corvane::test::await(m_driver->takeFreeStop()), row.expected);
        // The first call removed the value, so the same stop is reported once.
        EXPECT_EQ(corvane::test::await(m_driver->takeFreeStop()), std::nullopt);
    }
}

TEST_F(ProviderMessages, NeedConfigNotificationCallsTheModel) {
    auto& center = platform::DarwinNotificationCenter::shared();
    // Notifications need a session bus here, and a machine without one skips the test instead of
    // failing it.
    if (!center.isAvailable())
        GTEST_SKIP() << "no session bus";
    int requests = 0;
    m_driver->setOnConfigRequested([&] { ++requests; });
    center.post(SharedNames::needConfigNotification);
    // The wait processes events, which lets the notification arrive and the callback run on this
    // thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 5000));
}

} // namespace
} // namespace corvane::test
