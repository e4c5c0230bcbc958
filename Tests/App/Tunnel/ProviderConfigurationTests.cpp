/*
 * Checks what the driver writes to the saved VPN configuration when it installs, applies options
 * and starts a tunnel, and what it does when that configuration is missing, damaged or can't be
 * saved. Most checks call the driver and then load the preferences again, so they see the stored
 * result. Tests that need a live tunnel first start the extension, then install, start and wait
 * for the connected status; the rule tests call static functions of the driver and need neither.
 */
#include "DriverFixture.h"

#include "AwaitTask.h"

#include "Tunnel/TunnelDriverError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace corvane::test {
namespace {

using platform::OnDemandRule;

class ProviderConfiguration : public DriverFixture {};

TEST_F(ProviderConfiguration, InstallCreatesTheEnabledConfigurationOnce) {
    EXPECT_FALSE(test::await(m_driver->isInstalled()));
    EXPECT_EQ(test::await(m_driver->systemState()), std::nullopt);

    test::await(m_driver->install());
    EXPECT_TRUE(test::await(m_driver->isInstalled()));
    const auto manager = saved();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isEnabled);
    EXPECT_EQ(manager->localizedDescription, "CorvaneVPN");
    EXPECT_EQ(manager->protocolConfiguration->serverAddress, "CorvaneVPN");
    EXPECT_EQ(test::await(m_driver->systemState()),
              (SystemTunnelState{SystemTunnelState::Status::off, false}));

    // A second install must reuse the configuration it finds, so the store still holds one and not
    // two.
    test::await(m_driver->install());
    EXPECT_EQ(m_preferences.loadAllFromPreferences().size(), 1);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(m_preferences.filePath()).constData(), &info), 0);
    // The mask drops the file type bits from the mode. What remains must be read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProviderConfiguration, ReinstallingKeepsTheKillSwitch) {
    test::await(m_driver->install());
    TunnelOptions options = DriverFixture::options();
    // Set to differ from the plain sample options, so the check on local networks below shows that
    // the applied value survived the second install.
    options.allowLocalNetwork = true;
    test::await(m_driver->apply(options, false, false, std::nullopt));
    test::await(m_driver->install());
    // Copied out, because the manager that saved() returns lives only until the end of this
    // statement.
    const auto protocol = *saved()->protocolConfiguration;
    EXPECT_TRUE(protocol.includeAllNetworks);
    EXPECT_TRUE(protocol.excludeLocalNetworks);
    EXPECT_EQ(protocol.providerConfiguration.value("useCorvaneDNS"), true);
}

TEST_F(ProviderConfiguration, InstallFailsWhenTheConfigurationCantBeSaved) {
    // A regular file stands where the preferences would need a folder, so "blocked/vpn.json" can't
    // be created, whatever rights the user running the test has.
    QFile blocker(m_dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProviderManagerDriver driver(ExtensionProcess::extensionID, "test", nullptr,
                                 platform::VPNPreferences(m_dir.filePath("blocked/vpn.json")));
    EXPECT_EQ(test::errorOf<TunnelDriverError>(driver.install()), TunnelDriverError::vpnPermissionDenied());
}

// A damaged file would refuse every later save: installing replaces it, keeping nothing of it.
TEST_F(ProviderConfiguration, InstallStartsDamagedPreferencesAfresh) {
    // Two kinds of damage: JSON that is cut off in the middle, and JSON that parses but has an
    // array at the top where an object is needed.
    for (const QByteArray& damaged :
         {QByteArray(R"({"configurations": [{"identifier": "x")"), QByteArray("[]")}) {
        SCOPED_TRACE(damaged.toStdString());
        QFile file(m_preferences.filePath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        // A new driver in each round, so nothing remembered from the previous round's install can
        // hide how the damaged file is read.
        ProviderManagerDriver driver(ExtensionProcess::extensionID, "test", nullptr, m_preferences);
        EXPECT_FALSE(test::await(driver.isInstalled()));

        test::await(driver.install());
        EXPECT_TRUE(test::await(driver.isInstalled()));
        const auto all = m_preferences.loadAllFromPreferences();
        // Exactly one configuration: the identifier "x" from the cut-off text must not come back
        // beside the new one.
        ASSERT_EQ(all.size(), 1);
        EXPECT_TRUE(all.first()->isEnabled);
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(m_preferences.filePath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // A file that reads is never thrown away.
    EXPECT_FALSE(m_preferences.discardIfDamaged());
    EXPECT_EQ(m_preferences.loadAllFromPreferences().size(), 1);
}

TEST_F(ProviderConfiguration, StartWithoutConfigurationIsRefused) {
    EXPECT_EQ(test::errorOf<TunnelDriverError>(m_driver->start(config("n1", "198.51.100.1:51820"),
                                                               ConnectTarget::smart(), options(), secrets())),
              TunnelDriverError::vpnPermissionDenied());
    // Nothing else needs a configuration to return quietly.
    test::await(m_driver->stop());
    test::await(m_driver->apply(options(), true, true, secrets()));
    EXPECT_FALSE(test::await(m_driver->startsKeepFailing()));
    EXPECT_EQ(test::await(m_driver->status()), std::nullopt);
    EXPECT_FALSE(test::await(m_driver->pauseProtection(QDateTime::currentDateTimeUtc().addSecs(60))));
    // The refused start and the calls after it must not have created a configuration along the
    // way.
    EXPECT_FALSE(test::await(m_driver->isInstalled()));
}

// Another program removed the configuration (the person took the VPN away): no notification tells
// this one. Neither a change of options nor a start saves it anew; a start asks for permission.
TEST_F(ProviderConfiguration, AConfigurationRemovedFromOutsideIsNotSavedBack) {
    test::await(m_driver->install());
    // Makes sure the driver has seen its configuration before the file disappears, which is the
    // state in which it could save an old copy back.
    ASSERT_TRUE(test::await(m_driver->isInstalled()));
    // Deleted directly and not through the driver, which therefore isn't told.
    ASSERT_TRUE(QFile::remove(m_preferences.filePath()));
    test::await(m_driver->apply(options(), false, false, std::nullopt));
    EXPECT_TRUE(m_preferences.loadAllFromPreferences().isEmpty()) << "an options change saved it back";
    EXPECT_EQ(test::errorOf<TunnelDriverError>(m_driver->start(config("n1", "198.51.100.1:51820"),
                                                               ConnectTarget::smart(), options(), secrets())),
              TunnelDriverError::vpnPermissionDenied());
    EXPECT_TRUE(m_preferences.loadAllFromPreferences().isEmpty());
}

TEST_F(ProviderConfiguration, EachStartWritesTheProviderConfigurationForItsPlace) {
    startExtension();
    test::await(m_driver->install());
    const DeviceConfig withPeer = config("n1", "198.51.100.1:51820");
    test::await(m_driver->start(withPeer, ConnectTarget::dedicatedIP("ip-7", "de"), options(), secrets()));
    auto protocol = *saved()->protocolConfiguration;
    EXPECT_EQ(protocol.serverAddress, "198.51.100.1:51820");
    EXPECT_EQ(protocol.providerConfiguration.value("locationCode"), "de");
    EXPECT_EQ(protocol.providerConfiguration.value("dedicatedIPID"), "ip-7");
    // The whole device config is stored as JSON and must come back equal, with its peer, DNS
    // servers and dates.
    EXPECT_EQ(DeviceConfig::fromJsonData(protocol.providerConfiguration.value("lastConfig").toByteArray()),
              withPeer);
    EXPECT_EQ(protocol.providerConfiguration.value("useCorvaneDNS"), true);
    EXPECT_TRUE(protocol.includeAllNetworks);
    // On demand is on because the sample options allow it and have the kill switch set.
    EXPECT_TRUE(saved()->isOnDemandEnabled);

    // The next two starts are meant to meet a tunnel that is already up, so the first must have
    // finished connecting.
    ASSERT_TRUE(waitForStatus(platform::VPNStatus::connected));
    // An empty node ID gives a config without peers. With no endpoint to show, the server address
    // falls back to the name written at install.
    test::await(m_driver->start(config("", ""), ConnectTarget::location("fr"), options(), secrets()));
    protocol = *saved()->protocolConfiguration;
    EXPECT_EQ(protocol.serverAddress, "CorvaneVPN");
    EXPECT_EQ(protocol.providerConfiguration.value("locationCode"), "fr");
    // The first start stored "ip-7" here. A start for a plain location has to remove it, or the
    // configuration would name both places.
    EXPECT_FALSE(protocol.providerConfiguration.contains("dedicatedIPID"));

    test::await(m_driver->start(withPeer, ConnectTarget::smart(), options(), secrets()));
    EXPECT_EQ(saved()->protocolConfiguration->providerConfiguration.value("locationCode"), "smart");
}

TEST(OnDemandRules, IgnoreTrustedWifiThenConnectEverywhere) {
    const OnDemandRule connect{OnDemandRule::Action::connect, OnDemandRule::InterfaceType::any, {}};
    // Without trusted names there is no ignore rule at all, not one with an empty list.
    EXPECT_EQ(ProviderManagerDriver::onDemandRules({}), QList<OnDemandRule>{connect});
    // The order matters: the connect rule covers any interface, trusted Wi-Fi included, so the
    // ignore rule has to stand before it.
    EXPECT_EQ(
        ProviderManagerDriver::onDemandRules({"Home", "Office"}),
        (QList<OnDemandRule>{
            {OnDemandRule::Action::ignore, OnDemandRule::InterfaceType::wifi, {"Home", "Office"}}, connect}));
}

TEST(OnDemandRules, OnDemandNeedsPermissionAndAReason) {
    struct Row {
        bool enable, allowed, killSwitch, autoConnect, expected;
    };
    // On demand is expected only when enable and allowed are both true and at least one of
    // killSwitch and autoConnect is too. The first row lacks a reason, the next two have one each,
    // and the last two have both reasons but lack enable or allowed.
    const QList<Row> rows = {
        {true, true, false, false, false}, {true, true, true, false, true},  {true, true, false, true, true},
        {false, true, true, true, false},  {true, false, true, true, false},
    };
    for (const Row& row : rows) {
        platform::TunnelProviderManager manager;
        // The options are written into the protocol configuration, so the manager needs one first,
        // even if it is empty.
        manager.protocolConfiguration = platform::TunnelProviderProtocol{};
        TunnelOptions options;
        options.onDemandAllowed = row.allowed;
        options.killSwitch = row.killSwitch;
        options.autoConnect = row.autoConnect;
        ProviderManagerDriver::applyOptions(options, row.enable, manager);
        EXPECT_EQ(manager.isOnDemandEnabled, row.expected)
            << row.enable << row.allowed << row.killSwitch << row.autoConnect;
        // The configuration itself stays enabled in each row, also where on demand is off.
        EXPECT_TRUE(manager.isEnabled);
    }
}

TEST_F(ProviderConfiguration, ApplySavesOptionsAndRestartsOnlyAnActiveTunnel) {
    startExtension();
    test::await(m_driver->install());
    test::await(m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::location("de"), options(),
                                secrets()));
    ASSERT_TRUE(waitForStatus(platform::VPNStatus::connected));

    TunnelOptions changed = options();
    changed.killSwitch = false;
    changed.allowLocalNetwork = true;
    // With the first flag false the options are saved but the running tunnel is left alone: the
    // journal still has a single start.
    test::await(m_driver->apply(changed, false, true, secrets()));
    EXPECT_FALSE(saved()->protocolConfiguration->includeAllNetworks);
    EXPECT_FALSE(saved()->isOnDemandEnabled);
    // Counts entries that equal "start" exactly, so lines such as "started for de with secrets"
    // aren't included.
    EXPECT_EQ(m_extension->journal().count("start"), 1);

    // Only the first flag differs from the call before, and it brings one stop and a second start.
    test::await(m_driver->apply(changed, true, true, secrets()));
    EXPECT_EQ(m_extension->journal().count("stop"), 1);
    EXPECT_EQ(m_extension->journal().count("start"), 2);
    // This call names no location, so "de" must have been kept from the original start, while the
    // secrets are those passed here.
    EXPECT_EQ(m_extension->journal().filter("started for").last(), "started for de with secrets");
    EXPECT_TRUE(waitForStatus(platform::VPNStatus::connected));
    // The stop that belongs to a restart must not be reported as a failed start.
    EXPECT_TRUE(m_startFailures.isEmpty());
}

} // namespace
} // namespace corvane::test
