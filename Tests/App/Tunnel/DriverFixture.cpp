/*
 * Gives each test its own preferences file, runtime folder and driver, and the sample values that
 * the tests pass to it. The constructor prepares the environment before it creates the driver, and
 * an extension started later inherits that environment. The lookups read the preferences from the
 * store again at each call, so they show what was saved and not what the driver remembers.
 */
#include "DriverFixture.h"

#include <gtest/gtest.h>

#include "Preferences/Preferences.h"

#include <Defaults/Defaults.h>

#include <QDir>
#include <QTest>

namespace corvane::test {

using namespace std::chrono_literals;

DriverFixture::DriverFixture() : m_preferences(m_dir.filePath(QStringLiteral("vpn-preferences.json"))) {
    // The extension, a child process, finds its socket folder through the same variable.
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // Mode 0700, as the XDG rules ask of a runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // Hand-offs and start failures of earlier tests must not leak into this one.
    if (const auto appGroup = Preferences::appGroup())
        platform::Defaults::removePersistentDomain(*appGroup);
    // The null pointer means this driver has no activation object, so a test must start the
    // extension itself when it needs one.
    m_driver = std::make_unique<ProviderManagerDriver>(ExtensionProcess::extensionID, QStringLiteral("test"),
                                                       nullptr, m_preferences);
    // Both callbacks write to members of the fixture, so the driver must be gone before those
    // members are.
    m_driver->setOnStartFailed([this](std::exception_ptr error) { m_startFailures.append(error); });
    m_driver->setOnSystemStateChange([this] { ++m_systemChanges; });
}

DriverFixture::~DriverFixture() {
    // The driver goes first, while the extension and the members its callbacks use still exist.
    m_driver.reset();
    m_extension.reset();
    // Deadlines are static and would otherwise stay short for later tests in the same program.
    platform::VPNConnection::setDeadlines({});
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

void DriverFixture::shortenDeadlines() {
    platform::VPNConnection::setDeadlines({1500ms, 1500ms, 1000ms});
}

void DriverFixture::startExtension(const QStringList& flags) {
    m_extension = std::make_unique<ExtensionProcess>(flags);
    ASSERT_TRUE(m_extension->isReady());
}

std::shared_ptr<platform::TunnelProviderManager> DriverFixture::saved() {
    for (const auto& manager : m_preferences.loadAllFromPreferences())
        if (manager->protocolConfiguration &&
            manager->protocolConfiguration->providerBundleIdentifier == ExtensionProcess::extensionID)
            return manager;
    return nullptr;
}

platform::VPNConnection* DriverFixture::connection() {
    const auto manager = saved();
    return manager ? manager->connection() : nullptr;
}

bool DriverFixture::waitForStatus(platform::VPNStatus status, int timeoutMs) {
    // The connection is looked up anew at each poll, so the wait also works when the configuration
    // appears only after it began.
    return QTest::qWaitFor([&] { return connection() && connection()->status() == status; }, timeoutMs);
}

DeviceConfig DriverFixture::config(const QString& nodeID, const QString& endpoint) {
    DeviceConfig config;
    config.deviceID = QStringLiteral("device-1");
    config.addresses = {QStringLiteral("10.64.0.2/32")};
    config.dns = {QStringLiteral("10.64.0.1")};
    // Differs from the normal DNS server, so a test can tell from the reported address whether
    // protection is paused.
    config.pauseDNS = QList<QString>{QStringLiteral("9.9.9.9")};
    config.exitIP = QStringLiteral("203.0.113.9");
    config.issuedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);
    // An empty node ID gives a config without peers, and the endpoint is then ignored.
    if (!nodeID.isEmpty()) {
        WireGuardPeer peer;
        peer.nodeID = nodeID;
        peer.endpoint = endpoint;
        peer.publicKey = QStringLiteral("cGVlcg==");
        peer.allowedIPs = {QStringLiteral("0.0.0.0/0")};
        config.peers = {peer};
    }
    return config;
}

TunnelSecrets DriverFixture::secrets() {
    return TunnelSecrets{QStringLiteral("device-1"), QByteArray(32, 'k'), QByteArray("token")};
}

TunnelOptions DriverFixture::options() {
    TunnelOptions options;
    options.killSwitch = true;
    options.useCorvaneDNS = true;
    options.onDemandAllowed = true;
    options.trustedNetworks = {QStringLiteral("Home")};
    return options;
}

} // namespace corvane::test
