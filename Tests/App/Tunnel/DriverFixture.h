#pragma once

#include "ExtensionProcess.h"

#include <gtest/gtest.h>

#include "Tunnel/ProviderManagerDriver.h"

#include <TunnelProvider/VPNConnection.h>
#include <TunnelProvider/VPNPreferences.h>

#include <QTemporaryDir>

#include <exception>
#include <memory>

namespace corvane::test {

// A production driver over its own VPN preferences file and socket folder, so that each test
// meets a fresh system; the extension runs as a real process when a test starts one.
class DriverFixture : public ::testing::Test {
protected:
    DriverFixture();
    ~DriverFixture() override;

    // Starts the development extension with the flags.
    void startExtension(const QStringList& flags = {});
    // For tests that wait out a deadline on purpose. The others keep the real ones: a loaded
    // machine's sanitized extension can take longer than a short deadline to answer.
    static void shortenDeadlines();
    // The connection of our saved configuration; null before install.
    platform::VPNConnection* connection();
    // Waits (processing events) until the connection reports the status; false after the time-out.
    bool waitForStatus(platform::VPNStatus status, int timeoutMs = 5000);
    std::shared_ptr<platform::TunnelProviderManager> saved();

    static DeviceConfig config(const QString& nodeID, const QString& endpoint);
    static TunnelSecrets secrets();
    static TunnelOptions options();

    QTemporaryDir m_dir;
    QByteArray m_oldRuntime;
    platform::VPNPreferences m_preferences;
    std::unique_ptr<ExtensionProcess> m_extension;
    std::unique_ptr<ProviderManagerDriver> m_driver;
    QList<std::exception_ptr> m_startFailures;
    int m_systemChanges = 0;
};

} // namespace corvane::test
