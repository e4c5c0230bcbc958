/*
 * Drives the client's checkout and dedicated IP calls against scripted HTTP answers and checks
 * both directions: the request as it arrived and the output case that the answer became. A test
 * creates its own Wire, scripts answers by method and path, awaits a call on w.client, and then
 * reads the output and w.lastRequest(). Answers have to be scripted before the call that consumes
 * them is awaited. A status outside an operation's documented set is expected back as an
 * undocumented value rather than as a thrown error.
 */
#include "OperationWire.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test::wire;
using corvane::test::await;
using corvane::test::ScriptedResponse;
namespace Schemas = corvane::Components::Schemas;

namespace {

// The 250 milliseconds travel through encoding and decoding with the records built from this time,
// so the fixtures do not rest on whole seconds alone.
const QDateTime kAt(QDate(2026, 3, 5), QTime(14, 0, 0, 250), Qt::UTC);

Schemas::Checkout checkout(Schemas::Checkout::StatusPayload status) {
    Schemas::Checkout value;
    value.id = QStringLiteral("ck_1");
    value.createdAt = kAt;
    value.currency = Schemas::Checkout::CurrencyPayload::ngn;
    value.grossMinor = 499900;
    value.kind = Schemas::Checkout::KindPayload::dedicatedIp;
    value.status = status;
    return value;
}

Schemas::DedicatedIp dedicatedIp() {
    Schemas::DedicatedIp value;
    value.id = QStringLiteral("ip_1");
    value.address = QStringLiteral("203.0.113.9");
    value.leasedAt = kAt;
    value.locationCode = QStringLiteral("lon");
    value.owner = {QStringLiteral("team_1"), Schemas::DedicatedIpOwner::KindPayload::team,
                   QStringLiteral("Ops")};
    value.memberIds = {QStringLiteral("usr_1")};
    return value;
}

// Encodes with the coding settings of a default ClientConfiguration, and data() puts the result
// into the envelope that the operations read back through body.json.data.
template <typename T> QByteArray wrapped(const T& value) {
    return data(coding::encodeJsonBytes(value, api::ClientConfiguration{}.coding));
}

// The body is kProblem whatever the status, so the number alone decides which case an operation
// reports.
ScriptedResponse problem(int status) {
    return {status, {{"Content-Type", "application/problem+json"}}, kProblem, {}};
}

} // namespace

TEST(CheckoutOperationWire, CreateCheckoutSendsTheOrderAndReadsTheCreatedCheckout) {
    Wire w;
    const auto created = checkout(Schemas::Checkout::StatusPayload::awaitingPayment);
    w.answer("POST", "/checkout", 201, wrapped(created));
    Operations::CreateCheckout::Input input;
    input.headers.idempotencyKey = QStringLiteral("key-7");
    input.body.json.locationCode = QStringLiteral("lon");

    const auto output = await(w.client.createCheckout(input));

    // Compares the whole record, not one field, so it covers the encoding in wrapped() as well as
    // the decoding in the client.
    EXPECT_EQ(output.created().body.json.data, created);
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.header("Idempotency-Key"), "key-7");
    EXPECT_EQ(sent.json().object().value("locationCode"), QJsonValue("lon"));
    EXPECT_EQ(sent.header("Content-Type"), "application/json; charset=utf-8");
}

TEST(CheckoutOperationWire, EachOperationKnowsOnlyItsOwnStatuses) {
    Wire w;
    const QByteArray body = wrapped(checkout(Schemas::Checkout::StatusPayload::paid));
    // The success statuses are deliberately crossed: creating documents 201 but gets 200, and
    // reading gets 201. Both bodies are well-formed checkouts, so only the status can make the
    // outputs undocumented.
    w.answer("POST", "/checkout", 200, body);
    w.answer("GET", "/checkout/ck_1", 201, body);
    w.answer("POST", "/checkout/ck_1/confirm", problem(429));
    w.answer("GET", "/checkout/ck_409", problem(409));
    w.answer("GET", "/checkout/ck_503", problem(503));

    const auto ok = await(w.client.createCheckout({}));
    EXPECT_TRUE(ok.isUndocumented());
    EXPECT_EQ(ok.statusCode(), 200);
    EXPECT_TRUE(await(w.client.getCheckout({{"ck_1"}, {}})).isUndocumented());
    // The case accessors throw when the output holds another case, so a call that returns is
    // itself the proof that 429 mapped to tooManyRequests().
    EXPECT_NO_THROW(await(w.client.confirmCheckout({{"ck_1"}, {}})).tooManyRequests());
    EXPECT_TRUE(await(w.client.getCheckout({{"ck_409"}, {}})).isUndocumented());
    EXPECT_TRUE(await(w.client.getCheckout({{"ck_503"}, {}})).isUndocumented());

    // Scripting the same method and path again takes the place of the 200 answer above. The 503 is
    // documented for creating a checkout, while getCheckout has just reported the same status as
    // undocumented.
    w.answer("POST", "/checkout", problem(503));
    EXPECT_NO_THROW(await(w.client.createCheckout({})).serviceUnavailable());
}

TEST(CheckoutOperationWire, ConfirmCheckoutIsABodilessPostOnOneSegment) {
    Wire w;
    const auto paid = checkout(Schemas::Checkout::StatusPayload::paid);
    // The answer is scripted under the decoded path and without the "/v1" prefix, whereas the
    // target checked below is the raw one.
    w.answer("POST", "/checkout/a/b/confirm", 200, wrapped(paid));

    EXPECT_EQ(await(w.client.confirmCheckout({{"a/b"}, {}})).ok().body.json.data, paid);

    const auto sent = w.lastRequest();
    // The slash inside the id has to leave as %2F. Sent plainly, "a/b" would become two path
    // segments, and the scripted answer, which is stored under the decoded path, would not reveal
    // the difference.
    EXPECT_EQ(sent.target, "/v1/checkout/a%2Fb/confirm");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
    // A request without a body carries no length at all, not even a zero.
    EXPECT_TRUE(sent.header("Content-Length").isEmpty());
}

TEST(DedicatedIpOperationWire, ListDedicatedIpsReadsTheList) {
    Wire w;
    const auto ip = dedicatedIp();
    // wrapped() envelopes a single value, so the array for the list is assembled by hand around
    // one encoded record.
    w.answer("GET", "/dedicated-ips", 200,
             "{\"data\":[" + coding::encodeJsonBytes(ip, api::ClientConfiguration{}.coding) + "]}");

    const auto output = await(w.client.listDedicatedIps({}));

    EXPECT_EQ(output.ok().body.json.data, QList{ip});
    EXPECT_EQ(w.lastRequest().header("Accept"), "application/json, application/problem+json");
}

TEST(DedicatedIpOperationWire, LeaseDedicatedIpSucceedsWith201AndKnowsPaymentRequired) {
    Wire w;
    // The answers are handed out in order, one per call: the 201 to the first lease below, the 402
    // to the second and the 200 to the third.
    w.sequence("POST", "/dedicated-ips",
               {ScriptedResponse{201, {{"Content-Type", "application/json"}}, wrapped(dedicatedIp()), {}},
                problem(402),
                ScriptedResponse{200, {{"Content-Type", "application/json"}}, wrapped(dedicatedIp()), {}}});
    // Payment required is documented for leasing but not for reading, so the same 402 must end as
    // code402() there and as undocumented here.
    w.answer("GET", "/dedicated-ips/ip_1", problem(402));
    Operations::LeaseDedicatedIp::Input input;
    input.body.json.locationCode = QStringLiteral("lon");

    EXPECT_EQ(await(w.client.leaseDedicatedIp(input)).created().body.json.data.id, QStringLiteral("ip_1"));
    // The input's key was left unset, and no empty header is written in its place. This must be
    // read before the next lease, which becomes the last request.
    EXPECT_TRUE(w.lastRequest().header("Idempotency-Key").isEmpty());
    EXPECT_NO_THROW(await(w.client.leaseDedicatedIp(input)).code402());
    EXPECT_TRUE(await(w.client.leaseDedicatedIp(input)).isUndocumented());
    EXPECT_TRUE(await(w.client.getDedicatedIp({{"ip_1"}, {}})).isUndocumented());
}

TEST(DedicatedIpOperationWire, UpdateDedicatedIpAccessSendsTheMembers) {
    Wire w;
    w.answer("PATCH", "/dedicated-ips/ip_1", 200, wrapped(dedicatedIp()));
    Operations::UpdateDedicatedIpAccess::Input input;
    input.path.ipId = QStringLiteral("ip_1");
    input.body.json.memberIds = {QStringLiteral("usr_1"), QStringLiteral("usr_2")};

    // The scripted record names just usr_1, but only the success case matters here; the members
    // are checked on the request.
    EXPECT_NO_THROW(await(w.client.updateDedicatedIpAccess(input)).ok());

    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "PATCH");
    // Comparing the complete object also catches a stray extra member in the body.
    EXPECT_EQ(sent.json().object(), (QJsonObject{{"memberIds", QJsonArray{"usr_1", "usr_2"}}}));
    EXPECT_TRUE(sent.header("Idempotency-Key").isEmpty());
}

TEST(DedicatedIpOperationWire, ReleaseTakesTheNoContentAnswerAsItIs) {
    Wire w;
    // An empty 204 labelled as JSON: the missing content must not be treated as a JSON body that
    // failed to arrive.
    w.answer("DELETE", "/dedicated-ips/ip_1", 204, {}, "application/json");
    w.answer("DELETE", "/dedicated-ips/ip_2", 200, "{}");
    w.answer("DELETE", "/dedicated-ips/ip_3", problem(409));

    EXPECT_NO_THROW(await(w.client.releaseDedicatedIp({{"ip_1"}, {}})).noContent());
    // Success has no content to read, so the only type asked for is the one for problems.
    EXPECT_EQ(w.lastRequest().header("Accept"), "application/problem+json");
    EXPECT_TRUE(await(w.client.releaseDedicatedIp({{"ip_2"}, {}})).isUndocumented());
    EXPECT_NO_THROW(await(w.client.releaseDedicatedIp({{"ip_3"}, {}})).conflict());
}

TEST(DedicatedIpOperationWire, TheSharedFallbackCallsDifferOnlyInMethod) {
    Wire w;
    // Both answers share one path and are told apart by their method.
    w.answer("POST", "/dedicated-ips/a/b/shared-fallback", 200, wrapped(dedicatedIp()));
    w.answer("DELETE", "/dedicated-ips/a/b/shared-fallback", 200, wrapped(dedicatedIp()));

    EXPECT_EQ(await(w.client.useSharedFallback({{"a/b"}, {}})).ok().body.json.data, dedicatedIp());
    EXPECT_EQ(await(w.client.leaveSharedFallback({{"a/b"}, {}})).ok().body.json.data, dedicatedIp());

    // The calls were awaited one after the other, so index 0 is the POST and index 1 the DELETE.
    // The size is asserted first because the lines after it index into the list.
    const auto requests = w.server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[1].method, "DELETE");
    for (const auto& sent : requests) {
        EXPECT_EQ(sent.target, "/v1/dedicated-ips/a%2Fb/shared-fallback");
        EXPECT_TRUE(sent.body.isEmpty());
        EXPECT_TRUE(sent.header("Content-Type").isEmpty());
    }
}
