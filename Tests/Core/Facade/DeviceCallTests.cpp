/*
 * Runs the facade's device calls from request to domain value for a signed-in account. Each test
 * scripts the server's answer, awaits the call on a.api, and then checks two sides: the request
 * the server recorded and the value or error the caller got. Answers have to be scripted before
 * the call that needs them, and scripting a route again in a loop replaces its answer for the next
 * round. Optional arguments get special attention, because one that isn't given must be missing
 * from the body rather than sent as null.
 */
#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "Facade/Keys/DeviceKeys.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using DeviceCalls = SignedInAccount;

// The empty pauseDns and the phishing level are there for the checks on the issued configuration:
// the first must vanish and the second must produce a protection.
QJsonObject configJson(const QString& deviceId) {
    return {{"addresses", QJsonArray{"10.8.0.2/32"}},
            {"deviceId", deviceId},
            {"dns", QJsonArray{"10.8.0.1"}},
            {"exitIp", "203.0.113.7"},
            {"issuedAt", "2027-01-15T08:00:00Z"},
            {"pauseDns", QJsonArray{}},
            {"phishingProtection", "strict"},
            {"peers", QJsonArray{QJsonObject{{"allowedIps", QJsonArray{"0.0.0.0/0"}},
                                             {"endpoint", "lag-1.example.net:51820"},
                                             {"nodeId", "n-1"},
                                             {"persistentKeepalive", 25},
                                             {"publicKey", "c2VydmVyLWtleQ=="},
                                             {"role", "backup"}}}}};
}

} // namespace

TEST_F(DeviceCalls, ARegisteredComputerGetsItsConfigurationWithItsOwnKey) {
    // Works on the account's own secret store. The first request for the public key creates the
    // pair and later ones read it back, which is why the test can ask again when it checks the
    // registration body.
    DeviceKeys keys(a.secrets);
    a.server.on("POST", QStringLiteral("/v1/devices"),
                dataResponse(201, deviceJson(QStringLiteral("d-7"), QStringLiteral("Ada's laptop"))));
    a.server.on("POST", QStringLiteral("/v1/devices/d-7/config"), dataResponse(200, configJson("d-7")));

    const Device device = await(a.api->registerDevice(QStringLiteral("Ada's laptop"), keys.publicKeyBase64(),
                                                      QStringLiteral("2.4.0")));
    // Uses the id from the registration's answer, so the path scripted for d-7 is reached only if
    // that id was read properly.
    const DeviceConfig first =
        await(a.api->issueDeviceConfig(device.id, QStringLiteral("lag"), std::nullopt));
    await(a.api->issueDeviceConfig(device.id, QStringLiteral("lag"), QStringLiteral("ip-3")));

    const auto registration = onlyRequest(a, "POST", QStringLiteral("/v1/devices"));
    // The platform is not an argument of registerDevice; the facade adds "linux" itself.
    EXPECT_EQ(registration.json().object(), QJsonObject({{"name", "Ada's laptop"},
                                                         {"platform", "linux"},
                                                         {"publicKey", keys.publicKeyBase64()},
                                                         {"appVersion", "2.4.0"}}));
    EXPECT_FALSE(registration.header("Idempotency-Key").isEmpty());

    const auto issued = a.server.requests("POST", QStringLiteral("/v1/devices/d-7/config"));
    ASSERT_EQ(issued.size(), 2);
    // Without a dedicated IP the key is absent altogether. The second request shows it present
    // when an id is given.
    EXPECT_EQ(issued[0].json().object(), QJsonObject({{"locationCode", "lag"}}));
    EXPECT_EQ(issued[1].json().object(), QJsonObject({{"locationCode", "lag"}, {"dedicatedIpId", "ip-3"}}));
    EXPECT_FALSE(issued[0].header("Idempotency-Key").isEmpty());
    // Two calls for the same device and location are separate operations, so each carries a key of
    // its own. With a shared key, a service could take the second for a repeat of the first.
    EXPECT_NE(issued[0].header("Idempotency-Key"), issued[1].header("Idempotency-Key"));
    for (const auto& request : {registration, issued[0], issued[1]})
        EXPECT_EQ(request.header("Authorization"), "Bearer access-1");

    EXPECT_EQ(first.deviceID, QStringLiteral("d-7"));
    ASSERT_EQ(first.peers.size(), 1);
    EXPECT_EQ(first.peers[0].role, WireGuardPeer::Role::backup);
    EXPECT_EQ(first.peers[0].allowedIPs, QList<QString>{QStringLiteral("0.0.0.0/0")});
    EXPECT_FALSE(first.pauseDNS); // an empty list is none
    // An ASSERT, since the next line looks inside the optional.
    ASSERT_TRUE(first.protection);
    EXPECT_EQ(first.protection->phishingProtection, PhishingProtection::strict);
}

TEST_F(DeviceCalls, TheListCarriesTheServiceCountsEvenWithoutDevices) {
    // The same counts are sent with no devices and with two, so a used of 4 cannot have come from
    // counting the list.
    for (const QJsonArray& items :
         {QJsonArray{}, QJsonArray{deviceJson(QStringLiteral("d-1"), QStringLiteral("A")),
                                   deviceJson(QStringLiteral("d-2"), QStringLiteral("B"))}}) {
        a.server.on(
            "GET", QStringLiteral("/v1/devices"),
            dataResponse(200, QJsonObject{{"items", items},
                                          {"usage", QJsonObject{{"used", 4}, {"limit", 5}, {"overBy", 0}}}}));
        const DeviceList list = await(a.api->listDevices());
        EXPECT_EQ(list.used, 4);
        EXPECT_EQ(list.limit, 5);
        ASSERT_EQ(list.devices.size(), items.size());
        // The empty round has nothing to index. In the other, finding d-2 in second place shows
        // that the order is kept.
        if (!list.devices.isEmpty()) {
            EXPECT_EQ(list.devices[1].id, QStringLiteral("d-2"));
        }
    }
}

TEST_F(DeviceCalls, AnUpdateSendsOnlyWhatIsGiven) {
    a.server.on("PATCH", QStringLiteral("/v1/devices/d-1"),
                dataResponse(200, deviceJson(QStringLiteral("d-1"), QStringLiteral("Mine"))));
    struct Case {
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. They return the call's task without awaiting it, and the loop does that.
        QCoro::Task<Device> (*call)(const CorvaneVPNAPI&);
        QJsonObject sent;
    };
    const Case cases[] = {
        {[](const CorvaneVPNAPI& api) {
             return api.renameDevice(QStringLiteral("d-1"), QStringLiteral("Mine"));
         },
         {{"name", "Mine"}}},
        {[](const CorvaneVPNAPI& api) {
             // Only the level is given, and the body holds only that; the name and ad filter are
             // left out, not sent as null.
             return api.updateDevice(QStringLiteral("d-1"), std::nullopt, std::nullopt,
                                     PhishingProtection::off);
         },
         {{"phishingProtection", "off"}}},
        {[](const CorvaneVPNAPI& api) {
             // False is a value to send, not the same as absent. A check on the flag's truth
             // instead of its presence would drop it and the filter could never be turned off.
             return api.updateDevice(QStringLiteral("d-1"), std::nullopt, false, std::nullopt);
         },
         {{"adFilter", false}}},
        {[](const CorvaneVPNAPI& api) {
             // With nothing given the request is still made, carrying an empty object.
             return api.updateDevice(QStringLiteral("d-1"), std::nullopt, std::nullopt, std::nullopt);
         },
         {}},
    };
    for (const Case& c : cases) {
        const Device device = await(c.call(*a.api));
        EXPECT_EQ(device.name, QStringLiteral("Mine"));
        EXPECT_EQ(a.server.requests().last().json().object(), c.sent);
        // Reading object() from a missing or non-object body also gives an empty object, so the
        // comparison above would pass for the last case even with no body. This check tells the
        // two apart.
        EXPECT_TRUE(a.server.requests().last().json().isObject());
    }
}

TEST_F(DeviceCalls, AThreatReportTrimsAndCutsItsNote) {
    a.server.on("POST", QStringLiteral("/v1/threat-reports"), dataResponse(202, QJsonObject{{"id", "r-1"}}));
    // A hundred characters over the 500 a note may have.
    const QString long600(600, QLatin1Char('x'));
    struct Case {
        ThreatReportKind kind;
        std::optional<BlockZone> zone;
        std::optional<QString> note;
        QJsonObject sent;
    };
    // A note of nothing but whitespace is left out entirely. The long one shows that trimming
    // comes before cutting: cutting first would keep the newline and 499 letters, and trimming
    // would then leave 499 instead of 500. Inner spaces survive, as the last case shows.
    const Case cases[] = {
        {ThreatReportKind::phishing,
         BlockZone::nrd,
         QStringLiteral(" \n\t "),
         {{"domain", "bad.example"}, {"kind", "phishing"}, {"zone", "nrd"}}},
        {ThreatReportKind::falsePositive,
         std::nullopt,
         QStringLiteral("\n") + long600 + QStringLiteral("  "),
         {{"domain", "bad.example"}, {"kind", "false_positive"}, {"note", QString(500, QLatin1Char('x'))}}},
        {ThreatReportKind::phishing,
         std::nullopt,
         QStringLiteral("  looks like my bank "),
         {{"domain", "bad.example"}, {"kind", "phishing"}, {"note", "looks like my bank"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(await(a.api->reportThreat(QStringLiteral("bad.example"), c.kind, c.zone, c.note)),
                  QStringLiteral("r-1"));
        EXPECT_EQ(a.server.requests().last().json().object(), c.sent);
    }
}

TEST_F(DeviceCalls, AThreatCheckKeepsOnlyAZoneItKnows) {
    struct Case {
        QJsonValue zone;
        std::optional<BlockZone> expected;
    };
    // An unknown zone such as "malware" becomes none, just like null, instead of being forced into
    // a zone the app knows. The domain still counts as blocked, so callers must not take a missing
    // zone to mean unblocked.
    for (const Case& c : {Case{"nrd", BlockZone::nrd}, Case{"threat", BlockZone::threat},
                          Case{"malware", std::nullopt}, Case{QJsonValue::Null, std::nullopt}}) {
        a.server.on(
            "GET", QStringLiteral("/v1/threat-check"),
            dataResponse(200, QJsonObject{{"domain", "bad.example"}, {"blocked", true}, {"zone", c.zone}}));
        const ThreatCheck check = await(a.api->checkThreat(QStringLiteral("bad.example")));
        EXPECT_EQ(check, (ThreatCheck{QStringLiteral("bad.example"), true, c.expected}));
        // The domain travels in the query string, as this is a GET.
        EXPECT_EQ(a.server.requests().last().query.queryItemValue(QStringLiteral("domain")),
                  QStringLiteral("bad.example"));
    }
}

TEST_F(DeviceCalls, PlacementAndConfigTokenAreReadForTheDevice) {
    a.server.on(
        "GET", QStringLiteral("/v1/devices/d-1/placement"),
        dataResponse(200, QJsonObject{{"action", "move"}, {"checkAfterSeconds", 90}, {"dns", QJsonArray{}}}));
    a.server.on(
        "POST", QStringLiteral("/v1/devices/d-1/config-token"),
        dataResponse(200, QJsonObject{{"token", "cfg-token"}, {"expiresAt", "2027-02-01T00:00:00Z"}}));

    const DevicePlacement placement = await(a.api->getDevicePlacement(QStringLiteral("d-1")));
    const DeviceConfigToken token = await(a.api->issueDeviceConfigToken(QStringLiteral("d-1")));

    EXPECT_EQ(placement.action, DevicePlacement::Action::move);
    // The answer holds an empty list, which reads as no DNS change to carry rather than as a list
    // without servers.
    EXPECT_FALSE(placement.dns);
    // 1801440000 is 2027-02-01T00:00:00Z in seconds since 1970, the same moment as the text in the
    // answer.
    EXPECT_EQ(token, (DeviceConfigToken{QStringLiteral("cfg-token"), at(1'801'440'000)}));
    // This POST has no body at all, not even an empty JSON object.
    EXPECT_TRUE(onlyRequest(a, "POST", QStringLiteral("/v1/devices/d-1/config-token")).body.isEmpty());
}

TEST_F(DeviceCalls, FailuresReachTheCallerAsTheServiceGaveThem) {
    a.server.on("DELETE", QStringLiteral("/v1/devices/d-1"), ScriptedResponse{204, {}, {}, {}});
    // Also a success, but removal expects 204, so 200 has to surface as an unexpected response.
    a.server.on("DELETE", QStringLiteral("/v1/devices/d-2"), dataResponse(200, QJsonObject{}));
    a.server.on("POST", QStringLiteral("/v1/devices/d-1/config"),
                ScriptedResponse{503,
                                 {{"Content-Type", "application/problem+json"}},
                                 R"({"type":"location_starting","title":"Starting","status":503})",
                                 {}});

    await(a.api->removeDevice(QStringLiteral("d-1")));
    EXPECT_EQ(
        errorOf<api::UnexpectedResponseError>(a.api->removeDevice(QStringLiteral("d-2"))).expectedCase(),
        QStringLiteral("noContent"));
    // The problem's type comes from the JSON body, which lets a caller tell a location that is
    // still starting from other 503 answers.
    const APIProblem problem = errorOf<APIProblem>(
        a.api->issueDeviceConfig(QStringLiteral("d-1"), QStringLiteral("lag"), std::nullopt));
    EXPECT_EQ(problem.status, 503);
    EXPECT_EQ(problem.type, QStringLiteral("location_starting"));
}
