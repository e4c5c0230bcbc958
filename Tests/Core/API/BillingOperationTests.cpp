// Saved cards, plans and the account's subscription on the wire.

#include "OperationWire.h"

using namespace corvane::test::wire;

// The card id contains a space, so the path has to be escaped, while the id in the answer comes
// back as it was.
TEST(PaymentMethodAndPlanOperations, PlansAreReadAndMakingACardDefaultIsABodilessPost) {
    Wire w;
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
    // An empty POST may leave the length out or state it as 0; both mean that no body follows.
    EXPECT_TRUE(sent.header("Content-Length").isEmpty() || sent.header("Content-Length") == "0");
}

TEST(SubscriptionOperations, AccountWithoutSubscriptionReadsAsOkWithNone) {
    Wire w;
    w.server.on("GET", QStringLiteral("/v1/subscription"), jsonAnswer(200, R"({"data":null})"));

    const auto answer = await(w.client.getSubscription({}));

    // A null under data is a valid answer for an account without a subscription. It stays in the
    // ok case as an empty optional and is no decoding error.
    EXPECT_FALSE(answer.ok().body.json.data.has_value());
}

TEST(SubscriptionOperations, AddonRemovalPutsTheCodeInThePathAndOnlyPresentItemsInTheQuery) {
    Wire w;
    using Path = Operations::RemoveAddon::Input::Path;
    using Query = Operations::RemoveAddon::Input::Query;
    // The rows cover an empty query, a full one and a partial one. An unset quantity is left out,
    // but confirm is still sent when it is false, since being present is what counts and not being
    // true.
    const struct {
        Path::AddonCodePayload code;
        Query query;
        QByteArray target;
    } cases[] = {
        {Path::AddonCodePayload::residentialGb, {}, "/v1/subscription/addons/residential_gb"},
        {Path::AddonCodePayload::extraDevices,
         {2, true},
         "/v1/subscription/addons/extra_devices?quantity=2&confirm=true"},
        {Path::AddonCodePayload::extraIp,
         {std::nullopt, false},
         "/v1/subscription/addons/extra_ip?confirm=false"},
    };
    for (const auto& c : cases) {
        // The path for the server is built from the raw value of the code, while the target in the
        // table is spelled out, so a wrong raw value would fail the comparison below.
        w.server.on("DELETE", QStringLiteral("/v1/subscription/addons/") + corvane::rawValue(c.code),
                    problemAnswer(409, "conflict"));
        const auto answer = await(w.client.removeAddon({{c.code}, c.query, {}}));
        EXPECT_EQ(answer.conflict().body.applicationProblemJson.status, 409);
        EXPECT_EQ(w.server.requests().last().method, "DELETE");
        EXPECT_EQ(w.server.requests().last().target, c.target);
    }
}

TEST(SubscriptionOperations, PreviewAlwaysSendsPlanThenInterval) {
    Wire w;
    w.server.on("GET", QStringLiteral("/v1/subscription/preview"), problemAnswer(400, "validation_error"));
    using Query = Operations::PreviewPlanChange::Input::Query;

    // Nothing is set here, yet both query items go out with their defaults, standard and month.
    // The 400 answer is enough because the target is what matters.
    const auto defaults = await(w.client.previewPlanChange({}));
    await(w.client.previewPlanChange({{Query::PlanPayload::teams, Query::IntervalPayload::year}, {}}));

    EXPECT_EQ(defaults.badRequest().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::validationError);
    ASSERT_EQ(w.server.requests().size(), 2);
    EXPECT_EQ(w.server.requests()[0].target, "/v1/subscription/preview?plan=standard&interval=month");
    EXPECT_EQ(w.server.requests()[1].target, "/v1/subscription/preview?plan=teams&interval=year");
}

TEST(SubscriptionOperations, CancellationBodyGoesOutOnlyWhenGiven) {
    Wire w;
    w.server.on("POST", QStringLiteral("/v1/subscription/cancel"), problemAnswer(404, "not_found"));
    Operations::CancelSubscription::Input withRefund;
    // The outer braces make the request body and the inner ones the payload, whose refund member
    // becomes true.
    withRefund.body = corvane::api::JsonRequestBody<Schemas::CancelSubscriptionPayload>{{true}};
    Operations::CancelSubscription::Input emptyPayload;
    // Creates a body whose payload has no member set. That differs from having no body: this one
    // goes out as an empty object, the other as no bytes at all.
    emptyPayload.body.emplace();

    await(w.client.cancelSubscription({}));
    await(w.client.cancelSubscription(withRefund));
    await(w.client.cancelSubscription(emptyPayload));

    const QList<RecordedRequest> sent = w.server.requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[0].body.isEmpty());
    EXPECT_TRUE(sent[0].header("Content-Type").isEmpty());
    EXPECT_EQ(sent[1].header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(sent[1].json().object(), (QJsonObject{{"refund", true}}));
    // The length has to count the bytes actually sent.
    EXPECT_EQ(sent[1].header("Content-Length"), QByteArray::number(sent[1].body.size()));
    // Checked separately because object() also returns an empty object for a document that is not
    // an object, so the next check alone would accept no body at all.
    ASSERT_TRUE(sent[2].json().isObject());
    EXPECT_TRUE(sent[2].json().object().isEmpty());
}

TEST(SubscriptionOperations, PlanChangeCarriesItsKeyAndReads402AsItsOwnCase) {
    Wire w;
    w.server.on("POST", QStringLiteral("/v1/subscription/change"), problemAnswer(402, "payment_failed"));
    // The same refusal is scripted for both paths, so a different outcome can only come from each
    // operation's own table.
    w.server.on("POST", QStringLiteral("/v1/subscription/resume"), problemAnswer(402, "payment_failed"));
    Operations::ChangePlan::Input input;
    input.headers.idempotencyKey = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    input.body.json = {Schemas::ChangePlanPayload::IntervalPayload::year,
                       Schemas::ChangePlanPayload::PlanCodePayload::plus};

    const auto refused = await(w.client.changePlan(input));
    const auto resumed = await(w.client.resumeSubscription({}));

    EXPECT_EQ(refused.code402().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::paymentFailed);
    EXPECT_TRUE(resumed.isUndocumented()) << "only a plan change documents 402";
    // The plan change was sent first; the last request would be the resume, which was given no
    // key.
    const RecordedRequest sent = w.server.requests().first();
    // The key has to arrive exactly as given, with its upper-case letters unchanged.
    EXPECT_EQ(sent.header("Idempotency-Key"), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(sent.json().object(), (QJsonObject{{"interval", "year"}, {"planCode", "plus"}}));
}

TEST(SubscriptionOperations, ProblemDocumentIsNoSuccessBody) {
    Wire w;
    // Status and JSON syntax would both pass for a success, so only the content type can cause the
    // refusal.
    w.server.on("POST", QStringLiteral("/v1/subscription/resume"),
                ScriptedResponse{200, {{"Content-Type", "application/problem+json"}}, R"({"data":{}})", {}});

    const auto error = clientErrorOf(w.client.resumeSubscription({}));

    EXPECT_EQ(error.operationID(), QStringLiteral("resumeSubscription"));
    // The message names the expected and the received type. The problem type is accepted for
    // documented refusals, but not for the body of a 200.
    EXPECT_EQ(error.causeDescription(),
              QStringLiteral(
                  "Unexpected content type, expected: application/json, received: application/problem+json"));
}
