/*
 * Covers the device calls: registering, listing, updating and removing a device, and issuing its
 * configuration, token and placement advice. Answers are scripted on a Wire, the call is awaited,
 * and the typed output is compared with the request that arrived. Several tests give one status to
 * two operations to show that the documented cases belong to the operation and are not shared. One
 * test also serializes its input a second time to look at the header order directly.
 */
#include "OperationWire.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test::wire;
using corvane::test::await;
namespace Schemas = corvane::Components::Schemas;

namespace {

// The record without its envelope; the test that uses it reads the role of the first peer.
const QByteArray kConfig = R"({"addresses":["10.8.0.2/32"],"deviceId":"dev_1","dns":["10.8.0.1"],
    "exitIp":"203.0.113.7","issuedAt":"2026-03-05T14:00:00.000Z","peers":[{"allowedIps":["0.0.0.0/0"],
    "endpoint":"198.51.100.4:51820","nodeId":"node-7","persistentKeepalive":25,"publicKey":"pk+/=",
    "role":"primary"}]})";

} // namespace

TEST(DeviceOperationWire, RegisterDeviceSendsThePayloadAndReadsTheCreatedDevice) {
    Wire w;
    w.answer("POST", "/devices", 201, data(kDevice));
    Operations::RegisterDevice::Input input;
    // Filled by position: app version, name, platform, public key.
    input.body.json = {QStringLiteral("1.4.0"), QStringLiteral("Ada's Mac"),
                       Schemas::RegisterDevicePayload::PlatformPayload::macos, QStringLiteral("pk+/=")};

    const auto output = await(w.client.registerDevice(input));

    EXPECT_EQ(output.created().body.json.data.id, QStringLiteral("dev_1"));
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.target, "/v1/devices");
    // Compares parsed objects, so key order is free, but a missing, extra or altered member fails.
    EXPECT_EQ(
        sent.json().object(),
        (QJsonObject{
            {"appVersion", "1.4.0"}, {"name", "Ada's Mac"}, {"platform", "macos"}, {"publicKey", "pk+/="}}));
    // The facade leaves the key to the idempotency middleware, so the builder writes none.
    EXPECT_TRUE(sent.header("Idempotency-Key").isEmpty());
}

TEST(DeviceOperationWire, OnlyTheDocumentedSuccessStatusCounts) {
    Wire w;
    w.answer("POST", "/devices", 200, data(kDevice));

    // An empty input is enough, since only the mapping of the answer is under test.
    const auto registered = await(w.client.registerDevice({}));
    EXPECT_TRUE(registered.isUndocumented());
    EXPECT_EQ(registered.statusCode(), 200);
    // Asking for a case that the output does not hold throws. The EXPECT_NO_THROW checks on case
    // accessors in these tests rely on this.
    EXPECT_THROW(registered.created(), api::UnexpectedResponseError);
}

TEST(DeviceOperationWire, ProblemStatusesMapToTheirOwnCasesPerOperation) {
    Wire w;
    const auto problem = [](int status) {
        return test::ScriptedResponse{status, {{"Content-Type", "application/problem+json"}}, kProblem, {}};
    };
    // The statuses come in pairs: 402 for registering and listing, 503 for issuing a configuration
    // and updating. In each pair the first operation documents the status and the second does not.
    w.answer("POST", "/devices", problem(402));
    w.answer("GET", "/devices", problem(402));
    w.answer("POST", "/devices/dev_1/config", problem(503));
    w.answer("PATCH", "/devices/dev_1", problem(503));

    // Goes past the status to the decoded problem, whose type must map to its enum case.
    EXPECT_EQ(await(w.client.registerDevice({})).code402().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::deviceLimit);
    EXPECT_TRUE(await(w.client.listDevices({})).isUndocumented());
    // The three inner braces stand for path, headers and body; the last two stay at their
    // defaults.
    EXPECT_NO_THROW(await(w.client.issueDeviceConfig({{"dev_1"}, {}, {}})).serviceUnavailable());
    EXPECT_TRUE(await(w.client.updateDevice({{"dev_1"}, {}, {}})).isUndocumented());
}

TEST(DeviceOperationWire, RemoveDeviceTakesTheNoContentAnswerAsItIs) {
    Wire w;
    // The empty answer carries a type that the client did not ask for, and the 204 must still be
    // taken as success.
    w.answer("DELETE", "/devices/dev_1", 204, {}, "text/html");

    EXPECT_NO_THROW(await(w.client.removeDevice({{"dev_1"}, {}})).noContent());

    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "DELETE");
    EXPECT_EQ(sent.header("Accept"), "application/problem+json");
}

TEST(DeviceOperationWire, IssueDeviceConfigKeepsTheDeviceInOneSegmentAndLeavesOutAnAbsentDedicatedIp) {
    Wire w;
    // Scripted under the decoded path; the raw target below shows whether the slash was kept
    // inside one segment.
    w.answer("POST", "/devices/a/b/config", 200, data(kConfig));
    Operations::IssueDeviceConfig::Input input;
    input.path.deviceId = QStringLiteral("a/b");
    input.headers.idempotencyKey = QStringLiteral("key-1");
    input.body.json.locationCode = QStringLiteral("lon");

    const auto output = await(w.client.issueDeviceConfig(input));

    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.target, "/v1/devices/a%2Fb/config");
    // The dedicated IP was not set, so its key must be missing altogether rather than present with
    // a null.
    EXPECT_EQ(sent.json().object(), (QJsonObject{{"locationCode", "lon"}}));
    EXPECT_EQ(sent.header("Idempotency-Key"), "key-1");
    // The header parameter goes first, then "Accept", then the body's fields.
    // The serialized request must outlive the loop: fields() refers into it.
    const auto serialized = api::serializeRequest<Operations::IssueDeviceConfig>(input, {});
    // Built without the network, so the list holds just the fields that the serializer wrote, in
    // its own order.
    QStringList names;
    for (const auto& field : serialized.request.headerFields.fields())
        names.append(field.name);
    EXPECT_EQ(names, (QStringList{"Idempotency-Key", "Accept", "Content-Type", "Content-Length"}));
    // Prints the status on failure and stops before ok(), which would throw for an undocumented
    // output.
    ASSERT_FALSE(output.isUndocumented()) << output.statusCode();
    EXPECT_EQ(output.ok().body.json.data.peers.first().role, Schemas::WireGuardPeer::RolePayload::primary);
}

TEST(DeviceOperationWire, IssueDeviceConfigTokenIsABodilessPost) {
    Wire w;
    // The answer has content although the request has none, so the empty body and the absent
    // content headers are checked on the request alone.
    w.answer("POST", "/devices/dev_1/config-token", 200,
             data(R"({"expiresAt":"2026-03-05T15:00:00Z","token":"dct.1"})"));

    const auto output = await(w.client.issueDeviceConfigToken({{"dev_1"}, {}}));

    EXPECT_EQ(output.ok().body.json.data.token, QStringLiteral("dct.1"));
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
    EXPECT_TRUE(sent.header("Content-Length").isEmpty());
}

TEST(DeviceOperationWire, GetDevicePlacementReadsTheAdvice) {
    Wire w;
    w.answer("GET", "/devices/dev_1/placement", 200,
             data(R"({"action":"stay","checkAfterSeconds":300,"stopReason":"device_limit"})"));

    const auto output = await(w.client.getDevicePlacement({{"dev_1"}, {}}));

    EXPECT_EQ(output.ok().body.json.data.checkAfterSeconds, 300);
    // The wire value "device_limit" has to arrive as the enum case deviceLimit.
    EXPECT_EQ(output.ok().body.json.data.stopReason,
              Schemas::DevicePlacement::StopReasonPayload::deviceLimit);
    // A second device gets its own path, so the earlier answer plays no part. The advice is
    // readable, yet 201 is not the documented status.
    w.answer("GET", "/devices/dev_2/placement", 201, data(R"({"action":"stay","checkAfterSeconds":1})"));
    EXPECT_TRUE(await(w.client.getDevicePlacement({{"dev_2"}, {}})).isUndocumented());
}
