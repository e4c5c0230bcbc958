/*
 * Drives the simulated tunnel driver with a hand-moved clock and a settings file in a temporary
 * folder, so its delays cost no real time. The settings are the state that outlives a driver:
 * tests either install through the driver or set its keys beforehand, then build a driver on the
 * same file. From there a test starts the tunnel, moves the clock and reads back the status, which
 * has to follow from the clock alone. Times in the expectations are counted from the fixture's
 * fixed start time.
 */
#include "Tunnel/SimulatedDriver.h"

#include "AwaitTask.h"

#include "Support/ManualClock.h"

#include <Defaults/Defaults.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

namespace corvane {
namespace {

using namespace std::chrono_literals;

// A QCoro task starts running as soon as it is created, so calling this already runs the inner
// task up to its first wait. The flag is written from the coroutine, so it has to outlive the
// returned task.
template <typename T> QCoro::Task<> markDone(QCoro::Task<T> task, bool* done) {
    co_await std::move(task);
    *done = true;
}

class Simulated : public ::testing::Test {
protected:
    // Members are built in declaration order: the folder exists before the settings file is placed
    // in it, and is removed only after the settings object is gone.
    Simulated() : m_settings("simulated", m_dir.filePath("simulated.plist")), m_clock(start) {}

    static inline const QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

    DeviceConfig config(bool canPause) const {
        DeviceConfig config;
        config.dns = {"10.0.0.1"};
        // Without these servers a pause is refused, which PauseEndsByItself relies on.
        if (canPause)
            config.pauseDNS = QList<QString>{"9.9.9.9"};
        config.exitIP = "203.0.113.4";
        WireGuardPeer peer;
        peer.nodeID = "n1";
        peer.endpoint = "198.51.100.1:51820";
        config.peers = {peer};
        return config;
    }

    // Runs a task that waits on the manual clock: moves the clock once it has started waiting.
    template <typename T> void awaitAfter(QCoro::Task<T> task, std::chrono::milliseconds advance) {
        bool done = false;
        auto running = markDone(std::move(task), &done);
        // Stopping one millisecond short proves that the task takes the full time; the last
        // millisecond then has to finish it.
        m_clock.advance(advance - 1ms);
        EXPECT_FALSE(done);
        m_clock.advance(1ms);
        test::await(std::move(running), 1s);
        EXPECT_TRUE(done);
    }

    QTemporaryDir m_dir;
    platform::Defaults m_settings;
    ManualClock m_clock;
};

TEST_F(Simulated, InstallTakesItsTimeAndIsRemembered) {
    SimulatedDriver driver(&m_settings, m_clock);
    EXPECT_FALSE(test::await(driver.isInstalled()));
    EXPECT_EQ(test::await(driver.systemState()), std::nullopt);
    awaitAfter(driver.install(), SimulatedDriver::installDelay);
    EXPECT_TRUE(test::await(driver.isInstalled()));
    EXPECT_EQ(test::await(driver.systemState()), (SystemTunnelState{SystemTunnelState::Status::off, false}));
    // A second driver on the same settings has no failure switch set, so it reads false.
    EXPECT_TRUE(SimulatedDriver(&m_settings, m_clock).failsToStart() == false);
}

TEST_F(Simulated, StatusCountsFromThePretendStart) {
    // Setting the key directly stands in for install() and its delay.
    m_settings.set(true, SimulatedDriver::allowedKey);
    SimulatedDriver driver(&m_settings, m_clock);
    EXPECT_EQ(test::await(driver.status()), TunnelStatus{});
    test::await(driver.start(config(true), ConnectTarget::smart(), {}, {}));
    EXPECT_EQ(test::await(driver.systemState())->status, SystemTunnelState::Status::on);

    // Only full seconds count: 52,000,000 is 10 times 5,200,000. Counting the 900 ms as well would
    // give 56,680,000.
    m_clock.advance(10s + 900ms);
    const auto status = test::await(driver.status());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, ConnectionState(ConnectionState::Connected{start}));
    EXPECT_EQ(status->bytesReceived, 52'000'000u);
    EXPECT_EQ(status->bytesSent, 4'000'000u);
    EXPECT_EQ(status->nodeID, "n1");
    EXPECT_EQ(status->endpoint, "198.51.100.1:51820");
    EXPECT_EQ(status->exitIP, "203.0.113.4");
    EXPECT_EQ(status->lastHandshake, m_clock.now());
    EXPECT_EQ(status->dns, QList<QString>{"10.0.0.1"});
    EXPECT_TRUE(status->canPause);

    test::await(driver.stop());
    EXPECT_EQ(test::await(driver.status())->state, ConnectionState());
    EXPECT_EQ(test::await(driver.systemState())->status, SystemTunnelState::Status::off);
}

TEST_F(Simulated, PauseEndsByItself) {
    SimulatedDriver driver(&m_settings, m_clock);
    EXPECT_FALSE(test::await(driver.pauseProtection(start.addSecs(60)))); // nothing to pause
    test::await(driver.start(config(false), ConnectTarget::smart(), {}, {}));
    EXPECT_FALSE(test::await(driver.pauseProtection(start.addSecs(60)))); // no pause servers
    test::await(driver.start(config(true), ConnectTarget::smart(), {}, {}));
    EXPECT_TRUE(test::await(driver.pauseProtection(start.addSecs(60))));
    EXPECT_EQ(test::await(driver.status())->dns, QList<QString>{"9.9.9.9"});
    EXPECT_EQ(test::await(driver.status())->pausedUntil, start.addSecs(60));
    // The clock lands exactly on the end of the pause, and that instant already counts as
    // unpaused, without a call to resume.
    m_clock.advance(60s);
    EXPECT_EQ(test::await(driver.status())->pausedUntil, std::nullopt);
    EXPECT_EQ(test::await(driver.status())->dns, QList<QString>{"10.0.0.1"});
}

TEST_F(Simulated, FailingStartReportsLater) {
    m_settings.set(true, SimulatedDriver::failsKey);
    m_settings.set(true, SimulatedDriver::allowedKey);
    SimulatedDriver driver(&m_settings, m_clock);
    QList<bool> reports; // whether each report carried an error
    driver.setOnStartFailed([&](std::exception_ptr error) { reports.append(bool(error)); });
    test::await(driver.start(config(true), ConnectTarget::smart(), {}, {}));
    m_clock.advance(SimulatedDriver::failureDelay - 1ms);
    EXPECT_TRUE(reports.isEmpty());
    m_clock.advance(1ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, 1000));
    // The one report holds a null exception pointer: the failure is announced without an error,
    // and start() itself did not throw.
    EXPECT_EQ(reports, QList<bool>{false});
    EXPECT_EQ(test::await(driver.systemState())->status, SystemTunnelState::Status::off);
}

} // namespace
} // namespace corvane
