// Saved cards, plans and the account's subscription on the wire.

#include "OperationWire.h"

using namespace opwire;

TEST(PaymentMethodAndPlanOperations, PlansAreReadAndMakingACardDefaultIsABodilessPost) {
    WireClient w;
    w.server.on("GET", QStringLiteral("/v1/plans"), jsonAnswer(200, R"({"data":[]})"));
    w.server.on("POST", QStringLiteral("/v1/payment-methods/card 7/default"),
                jsonAnswer(200, R"({"data":{"id":"card 7"}})"));

    EXPECT_TRUE(await(w.client.listPlans({})).ok().body.json.data.isEmpty());
    const auto made = await(w.client.setDefaultPaymentMethod({{QStringLiteral("card 7")}, {}}));

    EXPECT_EQ(made.ok().body.json.data.id, QStringLiteral("card 7"));
    const RecordedRequest sent = w.server.requests().last();
    EXPECT_EQ(sent.target, "/v1/payment-methods/card%207/default");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
    EXPECT_TRUE(sent.header("Content-Length").isEmpty() || sent.header("Content-Length") == "0");
}
