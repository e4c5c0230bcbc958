/*
 * Starts, switches and stops the tunnel through the driver, with a separate extension process on
 * the other side whose flags make it refuse, stall, ignore messages or quit. A test starts the
 * extension, installs, starts the tunnel and then compares what the driver reports with the
 * journal the extension kept. A failed start can show in two ways, and the tests keep them apart:
 * start() throws, or it returns and the failure is reported later through the fixture's list. One
 * failure must not show up in both.
 */
#include "DriverFixture.h"

#include "AwaitTask.h"

#include <TunnelProvider/TunnelProviderError.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace corvane::test {
namespace {

using platform::TunnelProviderError;
using platform::VPNStatus;

class TunnelStart : public DriverFixture {
protected:
    // start() returning does not mean connected, so this waits for the status as well. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void connectTo(const QString& location, const QString& nodeID) {
        test::await(m_driver->start(config(nodeID, "198.51.100.1:51820"), ConnectTarget::location(location),
                                    options(), secrets()));
        ASSERT_TRUE(waitForStatus(VPNStatus::connected));
    }

    // Rethrowing a null exception pointer is undefined, so that case is answered first. A report
    // with another type of error gives an empty text. The index has to exist, so callers wait for
    // the report before asking.
    QString startFailureText(int index) {
        if (!m_startFailures.at(index))
            return QStringLiteral("(none)");
        try {
            std::rethrow_exception(m_startFailures.at(index));
        } catch (const TunnelProviderError& error) {
            return error.description();
        } catch (...) {
            return {};
        }
    }
};

TEST_F(TunnelStart, FreshStartConnectsWithTheSecrets) {
    startExtension();
    test::await(m_driver->install());
    connectTo("de", "n1");
    // filter() looks for the text inside the entries, so the single match shows one start, for the
    // right place and with the secrets.
    EXPECT_EQ(m_extension->journal().filter("started for"), QStringList{"started for de with secrets"});
    EXPECT_EQ(test::await(m_driver->systemState()), (SystemTunnelState{SystemTunnelState::Status::on, true}));

    const auto status = test::await(m_driver->status());
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->state.is<ConnectionState::Connected>());
    EXPECT_EQ(status->nodeID, "n1");
    EXPECT_EQ(status->exitIP, "203.0.113.9");
    EXPECT_GT(status->bytesReceived, 0u);
    EXPECT_TRUE(m_startFailures.isEmpty());
    EXPECT_GT(m_systemChanges, 0);
}

TEST_F(TunnelStart, SwitchMovesTheRunningTunnelInPlace) {
    startExtension();
    test::await(m_driver->install());
    connectTo("de", "n1");
    test::await(m_driver->start(config("n2", "198.51.100.2:51820"), ConnectTarget::location("fr"), options(),
                                secrets()));
    const QStringList journal = m_extension->journal();
    // count() compares whole entries, so "started for de with secrets" does not add to the count
    // of "start". One start and no stop mean the switch happened inside the running tunnel.
    EXPECT_EQ(journal.count("start"), 1);
    EXPECT_EQ(journal.count("stop"), 0);
    // The order is part of the check: the secrets arrive before the configuration.
    EXPECT_EQ(journal.filter("message set"), (QStringList{"message setSecrets", "message setConfig"}));
    EXPECT_EQ(connection()->status(), VPNStatus::connected);
    EXPECT_EQ(test::await(m_driver->status())->nodeID, "n2");
    EXPECT_TRUE(m_startFailures.isEmpty());
}

TEST_F(TunnelStart, SwitchWithoutReplyRestartsTheTunnel) {
    shortenDeadlines();
    // The extension connects as usual but leaves the message with the new configuration
    // unanswered, so the switch in place runs into its deadline.
    startExtension({"--ignore-config"});
    test::await(m_driver->install());
    connectTo("de", "n1");
    test::await(m_driver->start(config("n2", "198.51.100.2:51820"), ConnectTarget::location("fr"), options(),
                                secrets()));
    const QStringList journal = m_extension->journal();
    EXPECT_EQ(journal.count("stop"), 1);
    // After the missing reply the driver falls back to one stop and a fresh start, which carries
    // the new target and the secrets again.
    EXPECT_EQ(journal.filter("started for"),
              (QStringList{"started for de with secrets", "started for fr with secrets"}));
    ASSERT_TRUE(waitForStatus(VPNStatus::connected));
    EXPECT_EQ(test::await(m_driver->status())->nodeID, "n2");
    EXPECT_TRUE(m_startFailures.isEmpty());
}

TEST_F(TunnelStart, RefusedStartIsReportedOnceAndCounted) {
    startExtension({"--refuse-start"});
    test::await(m_driver->install());
    test::await(
        m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::smart(), options(), secrets()));
    // start() returned without an error, because the refusal arrives only later, as a report;
    // hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_startFailures.isEmpty(); }, 5000));
    EXPECT_EQ(startFailureText(0), "The tunnel extension refused to start.");
    EXPECT_FALSE(test::await(m_driver->startsKeepFailing())); // one failure is not a pattern

    test::await(
        m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::smart(), options(), secrets()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_startFailures.size() == 2; }, 5000));
    // The second failed start in a row turns the answer to true.
    EXPECT_TRUE(test::await(m_driver->startsKeepFailing()));
    QCoreApplication::processEvents(); // deliver what is queued; no further report may follow
    EXPECT_EQ(m_startFailures.size(), 2);
}

TEST_F(TunnelStart, ExtensionThatDiesWhileConnectedReadsAsDisconnected) {
    startExtension({"--quit-after-connected", "300"});
    test::await(m_driver->install());
    // Every step is recorded: a busy machine may not look while the tunnel is briefly up.
    QList<VPNStatus> seen;
    // Ends the connection when it is destroyed. It is declared after the list the lambda writes
    // to, so it goes first and no late signal can reach a list that is gone.
    QObject scope;
    // Connected before the start, so that the first step, connecting, is recorded too.
    QObject::connect(connection(), &platform::VPNConnection::statusChanged, &scope,
                     [&] { seen.append(connection()->status()); });
    test::await(m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::location("de"), options(),
                                secrets()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.contains(VPNStatus::disconnected); }, 5000));
    EXPECT_EQ(seen, (QList<VPNStatus>{VPNStatus::connecting, VPNStatus::connected, VPNStatus::disconnected}));
    const auto error = connection()->lastDisconnectError();
    ASSERT_TRUE(error);
    // The connection keeps the reason for its end, which tells this apart from a stop that was
    // asked for, where there is none.
    EXPECT_EQ(error->kind(), TunnelProviderError::Kind::stoppedUnexpectedly);
    EXPECT_EQ(test::await(m_driver->systemState())->status, SystemTunnelState::Status::off);
    EXPECT_EQ(test::await(m_driver->status()), std::nullopt);
    EXPECT_TRUE(m_startFailures.isEmpty()); // it had connected
}

TEST_F(TunnelStart, StalledExtensionFailsTheStartAtItsDeadline) {
    shortenDeadlines();
    startExtension({"--stall"});
    test::await(m_driver->install());
    // The extension runs but never answers, so start() itself has to throw once its shortened
    // deadline has passed.
    const auto error = test::errorOf<TunnelProviderError>(
        m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::smart(), options(), secrets()));
    EXPECT_EQ(error.kind(), TunnelProviderError::Kind::timedOut);
    EXPECT_EQ(connection()->status(), VPNStatus::disconnected);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_startFailures.isEmpty()); // the caller got the error; no second report
}

TEST_F(TunnelStart, HungExtensionNeverBlocksACallerBeyondTheDeadline) {
    shortenDeadlines();
    startExtension();
    test::await(m_driver->install());
    connectTo("de", "n1");
    // Frozen only after the tunnel is up, so the calls below reach an extension that has worked
    // and now stays silent.
    m_extension->freeze();
    // Each would wait forever on a hung peer; the deadline (1 s) ends them.
    EXPECT_EQ(test::errorOf<TunnelProviderError>(m_driver->send(config("n2", "198.51.100.2:51820"))).kind(),
              TunnelProviderError::Kind::timedOut);
    // The outer limit of five seconds is longer than the driver's own deadline, so passing shows
    // that the driver ended the wait. Status and pause answer with nothing or false, whereas
    // send() throws.
    EXPECT_EQ(test::await(m_driver->status(), std::chrono::seconds(5)), std::nullopt);
    EXPECT_FALSE(
        test::await(m_driver->pauseProtection(QDateTime::currentDateTimeUtc()), std::chrono::seconds(5)));
    // The extension runs again before the fixture is torn down.
    m_extension->resume();
}

TEST_F(TunnelStart, StartWithNoExtensionRunningFails) {
    // Installing works without a running extension; only the start needs one, and it fails as
    // notRunning rather than timedOut.
    test::await(m_driver->install());
    const auto error = test::errorOf<TunnelProviderError>(
        m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::smart(), options(), secrets()));
    EXPECT_EQ(error.kind(), TunnelProviderError::Kind::notRunning);
    EXPECT_TRUE(m_startFailures.isEmpty());
}

TEST_F(TunnelStart, StopSwitchesOnDemandOffAndTakesTheTunnelDown) {
    startExtension();
    test::await(m_driver->install());
    connectTo("de", "n1");
    // Starting had switched on-demand on. It has to be off after the stop, since on-demand is what
    // lets the system bring a tunnel up again by itself.
    ASSERT_TRUE(saved()->isOnDemandEnabled);
    test::await(m_driver->stop());
    EXPECT_FALSE(saved()->isOnDemandEnabled);
    ASSERT_TRUE(waitForStatus(VPNStatus::disconnected));
    EXPECT_EQ(connection()->lastDisconnectError(), std::nullopt);
    EXPECT_EQ(test::await(m_driver->systemState()),
              (SystemTunnelState{SystemTunnelState::Status::off, false}));
    EXPECT_TRUE(m_startFailures.isEmpty());
}

TEST_F(TunnelStart, StartRightAfterStopIsNotTakenForAFailure) {
    startExtension();
    test::await(m_driver->install());
    connectTo("de", "n1");
    // The stop's notices are still queued when the new start begins watching.
    test::await(m_driver->stop());
    // No wait for the disconnected status comes between the two calls; with one, the queued
    // notices would be gone and the case untested.
    test::await(m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::location("de"), options(),
                                secrets()));
    ASSERT_TRUE(waitForStatus(VPNStatus::connected));
    // Delivers what is still queued, so that the list is not found empty merely because a report
    // had yet to arrive.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_startFailures.isEmpty());
}

} // namespace
} // namespace corvane::test
