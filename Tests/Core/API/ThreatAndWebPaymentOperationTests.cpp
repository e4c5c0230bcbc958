// Site checks and reports of the protection feature, and the web-payment offer, on the wire.

#include "OperationWire.h"

using namespace corvane::test::wire;

TEST(ThreatOperations, CheckSendsTheDomainAsItsOneQueryItem) {
    Wire w;
    w.server.on("GET", QStringLiteral("/v1/threat-check"),
                jsonAnswer(200, R"({"data":{"blocked":true,"domain":"bad-site.example","zone":"threat"}})"));
    // The last case is the edge: an empty domain still sends "domain=" because the parameter isn't
    // optional. The third shows "&" and "=" escaped inside the value.
    const struct {
        QString domain;
        QByteArray target;
    } cases[] = {
        {QStringLiteral("bad-site.example"), "/v1/threat-check?domain=bad-site.example"},
        {QStringLiteral("a_b~c.example"), "/v1/threat-check?domain=a_b~c.example"},
        {QStringLiteral("a b&c=d"), "/v1/threat-check?domain=a%20b%26c%3Dd"},
        {QString(), "/v1/threat-check?domain="},
    };
    // One scripted answer serves all the calls, so the verdict is the same each time and only the
    // latest recorded request tells the cases apart.
    for (const auto& c : cases) {
        const auto verdict = await(w.client.checkThreat({{c.domain}, {}}));
        EXPECT_TRUE(verdict.ok().body.json.data.blocked);
        EXPECT_EQ(w.server.requests().last().target, c.target);
        // Guards the escaping from the other side. A raw "&" in "a b&c=d" would split the query
        // into two items.
        EXPECT_EQ(w.server.requests().last().query.queryItems().size(), 1);
    }
}

TEST(ThreatOperations, ReportIsAcceptedWith202AndItsReceipt) {
    Wire w;
    // The answers are handed out in order, one for each call, so the same input meets 202, then
    // 201, then 429.
    w.server.sequence("POST", QStringLiteral("/v1/threat-reports"),
                      {jsonAnswer(202, R"({"data":{"id":"rep-1"}})"),
                       jsonAnswer(201, R"({"data":{"id":"rep-2"}})"), problemAnswer(429, "rate_limited")});
    Operations::ReportThreat::Input input;
    input.body.json.domain = QStringLiteral("good-site.example");
    input.body.json.kind = Schemas::ThreatReportPayload::KindPayload::falsePositive;

    const auto accepted = await(w.client.reportThreat(input));
    const auto created = await(w.client.reportThreat(input));
    const auto limited = await(w.client.reportThreat(input));

    EXPECT_EQ(accepted.accepted().body.json.data.id, QStringLiteral("rep-1"));
    // Only 202 is a documented success. The 201 keeps its status but isn't read as a receipt,
    // although its body has the same shape.
    EXPECT_TRUE(created.isUndocumented());
    EXPECT_EQ(created.statusCode(), 201);
    EXPECT_EQ(limited.tooManyRequests().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::rateLimited);
    const RecordedRequest sent = w.server.requests().first();
    EXPECT_EQ(sent.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(sent.json().object(),
              (QJsonObject{{"domain", "good-site.example"}, {"kind", "false_positive"}}));
}

// The status is documented and the content type fits, but the receipt is missing. That has to be
// an error, not an accepted case with an empty receipt.
TEST(ThreatOperations, AcceptedReportWithoutItsBodyFails) {
    Wire w;
    w.server.on("POST", QStringLiteral("/v1/threat-reports"),
                ScriptedResponse{202, {{"Content-Type", "application/json"}}, {}, {}});

    const auto error = clientErrorOf(w.client.reportThreat({}));

    // The error names the operation and keeps the response that was received, so the caller can
    // still see that the server answered 202.
    EXPECT_EQ(error.operationID(), QStringLiteral("reportThreat"));
    EXPECT_EQ(error.response()->status, 202);
}

TEST(WebPaymentOperations, OfferIsReadAndOnlyAServerErrorIsDocumented) {
    Wire w;
    // The second answer is a 429, which other operations read as tooManyRequests. This one has no
    // such case, so even a well-formed problem document comes out as undocumented.
    w.server.sequence(
        "GET", QStringLiteral("/v1/web-payments"),
        {jsonAnswer(200, R"({"data":{"appStoreUrl":"https://apps.example/app","enabled":false,)"
                         R"("googlePlayUrl":"https://play.example/app","notice":"Pay in the app"}})"),
         problemAnswer(429, "rate_limited")});

    const auto offer = await(w.client.getWebPayments({}));

    EXPECT_FALSE(offer.ok().body.json.data.enabled);
    EXPECT_EQ(offer.ok().body.json.data.notice, QStringLiteral("Pay in the app"));
    EXPECT_TRUE(await(w.client.getWebPayments({})).isUndocumented());
}
