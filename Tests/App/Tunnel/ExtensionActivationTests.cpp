/*
 * Checks that installing through a driver with an activation object starts the extension program
 * when needed and reports a program that can't be started. Unlike the fixture's own driver, the
 * drivers here are given an activation, while they share the fixture's preferences and runtime
 * folder.
 */
#include "DriverFixture.h"

#include "AwaitTask.h"

#include "Tunnel/ExtensionProgramActivation.h"
#include "Tunnel/TunnelDriverError.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cerrno>
#include <signal.h>

namespace corvane::test {
namespace {

class ExtensionActivationTest : public DriverFixture {};

TEST_F(ExtensionActivationTest, StartsTheProgramOnceAndThenFindsItRunning) {
    ExtensionProgramActivation activation(
        ExtensionProcess::extensionID, QCoreApplication::applicationDirPath() + "/corvane-tunnel-extension");
    test::await(activation.activate());
    const auto started = activation.startedProcess();
    ASSERT_TRUE(started);

    // Active means answering: a second activation starts nothing, and the driver's install works.
    test::await(activation.activate());
    // The value describes the latest activation only: the second one found a running extension, so
    // the process ID of the first is no longer returned.
    EXPECT_EQ(activation.startedProcess(), std::nullopt);
    ProviderManagerDriver driver(ExtensionProcess::extensionID, "test", &activation, m_preferences);
    test::await(driver.install());
    EXPECT_FALSE(test::await(driver.isAwaitingApproval()));
    ::kill(pid_t(*started), SIGTERM);
}

TEST_F(ExtensionActivationTest, MissingProgramFailsInstall) {
    // The path lies in the fixture's fresh temporary folder, where nothing has that name, so the
    // start fails with ENOENT.
    ExtensionProgramActivation activation(ExtensionProcess::extensionID, m_dir.filePath("no-such-program"));
    ProviderManagerDriver driver(ExtensionProcess::extensionID, "test", &activation, m_preferences);
    EXPECT_EQ(test::errorOf<TunnelDriverError>(driver.install()), TunnelDriverError::extensionFailed(ENOENT));
    EXPECT_FALSE(test::await(driver.isInstalled()));
    test::await(driver.activateExtension()); // the error is dropped
}

} // namespace
} // namespace corvane::test
