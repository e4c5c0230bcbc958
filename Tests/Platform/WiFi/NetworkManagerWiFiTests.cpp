/*
 * Checks how the Wi-Fi reader turns NetworkManager's objects into a name, a hardware address and a
 * secured flag, and when it reports nothing. One table of flag combinations serves twice: directly
 * against isSecured(), then through a fake service and a full read. The remaining tests take
 * pieces away, such as the access point, the answers, the service or the bus, and expect an empty
 * result rather than an error. start() puts up the fake and readFrom() waits for one read from it.
 */
#include "WiFi/AccessPointSecurity.h"
#include "WiFi/NetworkManagerWiFi.h"

#include "AwaitTask.h"
#include "FakeNetworkManager.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::platform;
using namespace std::chrono_literals;
using test::FakeNetworkManager;

namespace {

namespace Security = AccessPointSecurity;

// Ciphers that travel with the key management in real flags.
constexpr quint32 kCCMP = 0x8 | 0x80;
// Added to the key management in the table, so that isSecured() has to pick out the bits it needs:
// 0x4 | 0x40 gives 0x44, and a comparison with the key management value alone would fail.
constexpr quint32 kTKIP = 0x4 | 0x40;

// The reader is a temporary, but it lives until the end of the full expression and so until
// await() has returned.
std::optional<WiFiReading> readFrom(const FakeNetworkManager& fake, std::chrono::milliseconds timeout = 2s) {
    return test::await(NetworkManagerWiFi(QDBusConnection::sessionBus(), fake.service(), timeout).read());
}

std::unique_ptr<FakeNetworkManager> start(FakeNetworkManager::Objects objects, bool answers = true) {
    auto fake = FakeNetworkManager::start(std::move(objects), answers);
    // A fatal assertion can't be used in a function that returns a value, so this only records the
    // failure; callers stop on the null with ASSERT_TRUE.
    if (!fake)
        ADD_FAILURE() << "the session bus refused the fake NetworkManager";
    return fake;
}

struct SecurityCase {
    const char* name;
    quint32 flags;
    quint32 wpaFlags;
    quint32 rsnFlags;
    bool secured;
};

// Privacy with no key management counts as secured, as in the WEP row. The enhanced open rows set
// privacy too but need no password, so they count as open, until SAE stands beside OWE in the last
// row.
const SecurityCase kSecurityCases[] = {
    {"open", 0, 0, 0, false},
    {"WEP", Security::privacy, 0, 0, true},
    {"WPA personal", Security::privacy, Security::keyManagementPSK | kTKIP, 0, true},
    {"WPA2 personal", Security::privacy, 0, Security::keyManagementPSK | kCCMP, true},
    {"WPA/WPA2 mixed", Security::privacy, Security::keyManagementPSK | kTKIP,
     Security::keyManagementPSK | kCCMP, true},
    {"WPA2 enterprise", Security::privacy, 0, Security::keyManagement8021X | kCCMP, true},
    {"WPA3 personal", Security::privacy, 0, Security::keyManagementSAE | kCCMP, true},
    {"WPA2/WPA3 transition", Security::privacy, 0,
     Security::keyManagementPSK | Security::keyManagementSAE | kCCMP, true},
    {"WPA3 enterprise 192-bit", Security::privacy, 0, Security::keyManagementEAPSuiteB192 | kCCMP, true},
    {"enhanced open", Security::privacy, 0, Security::keyManagementOWE | kCCMP, false},
    {"enhanced open transition", Security::privacy, 0, Security::keyManagementOWETransition | kCCMP, false},
    {"enhanced open beside a password", Security::privacy, 0,
     Security::keyManagementOWE | Security::keyManagementSAE, true},
};

} // namespace

TEST(AccessPointSecurity, ATableOfSecurityKinds) {
    for (const SecurityCase& c : kSecurityCases)
        EXPECT_EQ(Security::isSecured(c.flags, c.wpaFlags, c.rsnFlags), c.secured) << c.name;
}

TEST(NetworkManagerWiFi, ReadsThePrimaryConnectionsCurrentAccessPoint) {
    for (const SecurityCase& c : kSecurityCases) {
        // Each round gets a fake under a new service name, so no answer can come from the round
        // before. The name holds a non-ASCII letter to check that the SSID's bytes are decoded as
        // UTF-8.
        auto fake = start(
            FakeNetworkManager::onWiFi({"Café 5G", "A4:2B:B0:0C:1D:9E", c.flags, c.wpaFlags, c.rsnFlags}));
        ASSERT_TRUE(fake);
        const auto reading = readFrom(*fake);
        ASSERT_TRUE(reading) << c.name;
        EXPECT_EQ(*reading,
                  (WiFiReading{QStringLiteral("Café 5G"), QStringLiteral("A4:2B:B0:0C:1D:9E"), c.secured}))
            << c.name;
    }
}

TEST(NetworkManagerWiFi, ReportsWhatTheAccessPointLeavesOutAsUnknown) {
    // These flags would read as secured if they were sent. With reportsSecurity off they stay out
    // of the reply, so the false expected below can only come from their absence.
    FakeNetworkManager::AccessPoint point{"Home", {}, Security::privacy, 0, Security::keyManagementPSK};
    point.reportsSecurity = false;
    auto fake = start(FakeNetworkManager::onWiFi(point));
    ASSERT_TRUE(fake);
    EXPECT_EQ(readFrom(*fake), (WiFiReading{QStringLiteral("Home"), std::nullopt, false}))
        << "no address stays absent, and security that can't be told counts as open";
}

// Each case breaks the chain from primary connection to access point at another place, or leaves
// the SSID empty. With nothing served the calls are still answered, by an error, unlike the silent
// service in the next test.
TEST(NetworkManagerWiFi, AnythingButAnAssociatedNamedWiFiReadsAsNone) {
    const struct {
        const char* name;
        FakeNetworkManager::Objects objects;
    } cases[] = {
        {"no primary connection", FakeNetworkManager::withoutConnection()},
        {"primary connection is wired", FakeNetworkManager::onConnectionOfType(
                                            QStringLiteral("802-3-ethernet"), {"Home", "a4:2b:b0:0c:1d:9e"})},
        {"device without access point", FakeNetworkManager::withoutAccessPoint()},
        {"access point without a name", FakeNetworkManager::onWiFi({"", "a4:2b:b0:0c:1d:9e", 0, 0, 0})},
        {"nothing served at all", {}},
    };
    for (const auto& c : cases) {
        auto fake = start(c.objects);
        ASSERT_TRUE(fake);
        EXPECT_EQ(readFrom(*fake), std::nullopt) << c.name;
    }
}

TEST(NetworkManagerWiFi, ASilentServiceReadsAsNoneAtTheCallTimeOut) {
    auto fake = start(FakeNetworkManager::onWiFi({"Home", "a4:2b:b0:0c:1d:9e"}), /*answers=*/false);
    ASSERT_TRUE(fake);
    // The short time-out keeps the test quick, as the fake never replies. One logged call shows
    // that the reader doesn't go on to the next object and wait all over again.
    EXPECT_EQ(readFrom(*fake, 150ms), std::nullopt);
    EXPECT_EQ(fake->calls(), QStringList{QStringLiteral("Get /org/freedesktop/NetworkManager")})
        << "the read gives up at the first unanswered call";
}

TEST(NetworkManagerWiFi, AMissingServiceOrBusReadsAsNone) {
    const QString nobody = QStringLiteral("com.hollin.corvanevpn.test.NobodyHere");
    EXPECT_EQ(test::await(NetworkManagerWiFi(QDBusConnection::sessionBus(), nobody).read()), std::nullopt);

    // No socket exists at this path, so the connection fails at once. Qt keeps it under its name
    // even so, which is why it is removed at the end.
    const QDBusConnection noBus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                QStringLiteral("wifi-no-bus"));
    ASSERT_FALSE(noBus.isConnected());
    EXPECT_EQ(test::await(NetworkManagerWiFi(noBus).read()), std::nullopt);
    QDBusConnection::disconnectFromBus(QStringLiteral("wifi-no-bus"));
}

TEST(NetworkManagerWiFi, AReaderMayGoAwayWhileItsReadRuns) {
    auto fake = start(FakeNetworkManager::onWiFi(
        {"Home", "a4:2b:b0:0c:1d:9e", Security::privacy, 0, Security::keyManagementSAE}));
    ASSERT_TRUE(fake);
    // The lambda is no coroutine: it hands out the task and destroys the reader on return, before
    // anyone awaits the result. The running read must therefore carry what it needs itself and not
    // reach back into the reader.
    QCoro::Task<std::optional<WiFiReading>> task = [&] {
        const NetworkManagerWiFi reader(QDBusConnection::sessionBus(), fake->service());
        return reader.read();
    }();
    EXPECT_EQ(test::await(std::move(task)),
              (WiFiReading{QStringLiteral("Home"), QStringLiteral("a4:2b:b0:0c:1d:9e"), true}));
}
