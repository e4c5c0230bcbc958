/*
 * Exercises the calls that buy and change a plan, from the arguments given to the API down to the
 * JSON sent, and back from the answer to the domain value. A test first registers an answer for a
 * method and path, then awaits the call, and finally checks the result and the requests the server
 * recorded. The answer has to be registered before the call that needs it. Orders the client can't
 * express fail before this exchange begins, which is checked by finding no recorded request.
 */
#include "CallBodies.h"
#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using CheckoutCalls = SignedInAccount;

// The amounts agree with each other: net 1000 plus VAT 200 makes gross 1200, and the single line
// adds up to the net. Changes replace members of the same name, so a test states just what
// differs.
QJsonObject checkoutBody(const QJsonObject& changes = {}) {
    QJsonObject body{{"createdAt", "2027-05-01T09:30:00Z"},
                     {"currency", "GBP"},
                     {"gateway", "paystack"},
                     {"grossMinor", 1200},
                     {"id", "c-1"},
                     {"kind", "change_plan"},
                     {"lines", QJsonArray{QJsonObject{{"label", "Plus, monthly"}, {"amountMinor", 1000}}}},
                     {"method", "transfer"},
                     {"netMinor", 1000},
                     {"status", "awaiting_payment"},
                     {"vatMinor", 200},
                     {"vatRateBp", 2000}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

// Sets what a plan change needs and leaves add-on, quantity and team unset. Tests copy it and
// alter one field, so a failure can be traced to that field.
CheckoutOrder plusOrder() {
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::changePlan;
    order.currency = QStringLiteral("GBP");
    order.planCode = QStringLiteral("plus");
    order.interval = BillingInterval::month;
    return order;
}

} // namespace

TEST_F(CheckoutCalls, AnOrderIsSentWithItsOwnFreshKeyAndTheCardChoice) {
    a.server.on("POST", QStringLiteral("/v1/checkout"), dataResponse(201, checkoutBody()));
    CheckoutOrder addon = plusOrder();
    addon.kind = CheckoutOrder::Kind::addon;
    // Cleared because the order is compared as sent, and an add-on order is expected to carry no
    // planCode.
    addon.planCode.reset();
    addon.addon = AddonCode::residentialData;
    addon.quantity = 2;
    addon.teamID = QStringLiteral("t-1");
    struct Case {
        CheckoutOrder order;
        std::optional<QString> savedCard;
        bool saveCard;
        QJsonObject sent;
    };
    // A saved card decides the shape of the body. With one, method "card" and savedCardId are sent
    // and saveCard is left out even though it was passed as true. Without one, saveCard is sent in
    // both states, false included, and no method is named.
    const Case cases[] = {
        {plusOrder(),
         QStringLiteral("card-9"),
         true,
         {{"kind", "change_plan"},
          {"currency", "GBP"},
          {"planCode", "plus"},
          {"interval", "month"},
          {"method", "card"},
          {"savedCardId", "card-9"}}},
        {plusOrder(),
         std::nullopt,
         false,
         {{"kind", "change_plan"},
          {"currency", "GBP"},
          {"planCode", "plus"},
          {"interval", "month"},
          {"saveCard", false}}},
        {addon,
         std::nullopt,
         true,
         {{"kind", "addon"},
          {"currency", "GBP"},
          {"interval", "month"},
          {"addonCode", "residential_gb"},
          {"quantity", 2},
          {"teamId", "t-1"},
          {"saveCard", true}}},
    };
    for (const Case& c : cases) {
        const Checkout checkout = await(a.api->createCheckout(c.order, c.savedCard, c.saveCard));
        EXPECT_EQ(checkout.id, QStringLiteral("c-1"));
        // Compares the whole object, so an extra member fails the test as surely as a missing one.
        EXPECT_EQ(a.server.requests().last().json().object(), c.sent);
    }
    const auto sent = a.server.requests("POST", QStringLiteral("/v1/checkout"));
    // The keys are read by index below, so a wrong count has to stop the test.
    ASSERT_EQ(sent.size(), 3);
    // The anchors and the upper-case classes reject a key in lower case or wrapped in braces.
    static const QRegularExpression upperUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(upperUuid.match(QString::fromLatin1(sent[0].header("Idempotency-Key"))).hasMatch());
    // The first two orders are the same purchase apart from the card choice, yet their keys
    // differ. A reused key would let the service take the second order for a repeat of the first.
    EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

TEST_F(CheckoutCalls, AnOrderTheServiceCannotSellFailsBeforeAnythingIsSent) {
    // Codes are matched exactly, so "gbp" is refused like a currency that isn't known. The same
    // holds for "Plus" and "Card" below.
    CheckoutOrder lowerCurrency = plusOrder();
    lowerCurrency.currency = QStringLiteral("gbp");
    CheckoutOrder unknownCurrency = plusOrder();
    unknownCurrency.currency = QStringLiteral("JPY");
    CheckoutOrder unknownPlan = plusOrder();
    unknownPlan.planCode = QStringLiteral("platinum");
    for (const CheckoutOrder& order : {lowerCurrency, unknownCurrency, unknownPlan})
        EXPECT_EQ(errorOf<APIProblem>(a.api->createCheckout(order, std::nullopt, false)),
                  APIProblem(QStringLiteral("unsupported_order"),
                             QStringLiteral("This purchase isn't available."), 400));

    // Plan calls report their own type, unsupported_plan, so callers can tell them from a refused
    // order.
    EXPECT_EQ(
        errorOf<APIProblem>(a.api->previewPlanChange(QStringLiteral("Plus"), BillingInterval::month)),
        APIProblem(QStringLiteral("unsupported_plan"), QStringLiteral("This plan isn't available."), 400));
    EXPECT_EQ(errorOf<APIProblem>(a.api->changePlan(QStringLiteral("gold"), BillingInterval::year)).type,
              QStringLiteral("unsupported_plan"));
    EXPECT_EQ(errorOf<APIProblem>(a.api->setRenewalMethod(QStringLiteral("Card"), std::nullopt)),
              APIProblem(QStringLiteral("unsupported_method"),
                         QStringLiteral("This way to pay isn't available."), 400));
    // No answer was registered and no request was recorded, so the 400 in these problems is set by
    // the client and was not received.
    EXPECT_TRUE(a.server.requests().isEmpty());
}

TEST_F(CheckoutCalls, ACheckoutIsReadInItsOwnCurrency) {
    struct Case {
        QJsonObject changes;
        bool chargesSavedCard;
    };
    // The card object alone isn't enough: with just an authorizationUrl the flag stays false, and
    // it takes a savedCardId to make it true.
    for (const Case& c :
         {Case{{}, false}, Case{{{"card", QJsonObject{{"authorizationUrl", "https://pay.example"}}}}, false},
          Case{{{"card", QJsonObject{{"savedCardId", "card-9"}}}, {"status", "paid"}}, true}}) {
        // Registered inside the loop so that each round is answered with its own body on the same
        // path.
        a.server.on("GET", QStringLiteral("/v1/checkout/c-1"), dataResponse(200, checkoutBody(c.changes)));
        const Checkout checkout = await(a.api->getCheckout(QStringLiteral("c-1")));
        EXPECT_EQ(checkout.chargesSavedCard, c.chargesSavedCard);
        EXPECT_EQ(checkout.kind, CheckoutOrder::Kind::changePlan);
        EXPECT_EQ(checkout.method, QStringLiteral("transfer"));
        // The line is sent as a bare 1000 and takes GBP from the checkout around it, as do the
        // gross and VAT amounts.
        EXPECT_EQ(checkout.lines,
                  QList<Checkout::Line>({{QStringLiteral("Plus, monthly"), Money{1000, "GBP"}}}));
        EXPECT_EQ(checkout.gross, (Money{1200, QStringLiteral("GBP")}));
        EXPECT_EQ(checkout.vat, (Money{200, QStringLiteral("GBP")}));
    }
    a.server.on("POST", QStringLiteral("/v1/checkout/c-1/confirm"),
                dataResponse(200, checkoutBody({{"status", "failed"}, {"failureReason", "Declined"}})));
    // A declined payment arrives in a 200 answer, so it is returned as a checkout with status
    // failed and a reason, not raised as an error.
    const Checkout confirmed = await(a.api->confirmCheckout(QStringLiteral("c-1")));
    EXPECT_EQ(confirmed.status, Checkout::Status::failed);
    EXPECT_EQ(confirmed.failureReason, QStringLiteral("Declined"));
}

TEST_F(CheckoutCalls, SubscriptionChangesSendTheirBodies) {
    for (const char* path : {"/v1/subscription/change", "/v1/subscription/cancel", "/v1/subscription/resume",
                             "/v1/subscription/renewal-method"})
        a.server.on("POST", QString::fromLatin1(path), dataResponse(200, subscriptionBody()));
    a.server.on("DELETE", QStringLiteral("/v1/subscription/scheduled-change"),
                dataResponse(200, subscriptionBody()));
    a.server.on("DELETE", QStringLiteral("/v1/subscription/addons/extra_devices"),
                dataResponse(200, subscriptionBody()));
    a.server.on("GET", QStringLiteral("/v1/subscription/preview"),
                dataResponse(200, QJsonObject{{"amountMinor", 5000},
                                              {"currency", "USD"},
                                              {"effectiveAt", "2027-06-01T00:00:00Z"},
                                              {"immediate", false},
                                              {"interval", "year"},
                                              {"planCode", "teams"},
                                              {"prorationMinor", -300}}));

    // Teams was requested but the answer says plus, which shows that the result is read from the
    // response and not echoed from the argument.
    EXPECT_EQ(await(a.api->changePlan(QStringLiteral("teams"), BillingInterval::year)).planCode,
              QStringLiteral("plus"));
    await(a.api->cancelSubscription(false));
    await(a.api->cancelSubscription(true));
    await(a.api->resumeSubscription());
    await(a.api->setRenewalMethod(QStringLiteral("app_store"), std::nullopt));
    await(a.api->setRenewalMethod(QStringLiteral("card"), QStringLiteral("card-9")));
    await(a.api->cancelScheduledChange());
    await(a.api->removeAddon(AddonCode::extraDevices));
    const PlanChangePreview preview =
        await(a.api->previewPlanChange(QStringLiteral("teams"), BillingInterval::year));

    EXPECT_EQ(onlyRequest(a, "POST", QStringLiteral("/v1/subscription/change")).json().object(),
              QJsonObject({{"planCode", "teams"}, {"interval", "year"}}));
    const auto cancels = a.server.requests("POST", QStringLiteral("/v1/subscription/cancel"));
    ASSERT_EQ(cancels.size(), 2);
    // Checked before the contents because object() also gives an empty object for a document that
    // holds none. Without this line a request with no body would pass.
    EXPECT_TRUE(cancels[0].json().isObject());
    // Declining a refund leaves the member out instead of sending false.
    EXPECT_EQ(cancels[0].json().object(), QJsonObject());
    EXPECT_EQ(cancels[1].json().object(), QJsonObject({{"refund", true}}));
    const auto renewals = a.server.requests("POST", QStringLiteral("/v1/subscription/renewal-method"));
    ASSERT_EQ(renewals.size(), 2);
    // With no payment method given, paymentMethodId is omitted rather than sent as null.
    EXPECT_EQ(renewals[0].json().object(), QJsonObject({{"renewMethod", "app_store"}}));
    EXPECT_EQ(renewals[1].json().object(),
              QJsonObject({{"renewMethod", "card"}, {"paymentMethodId", "card-9"}}));
    // The add-on is named by the path alone: extraDevices becomes "extra_devices" there.
    EXPECT_TRUE(
        onlyRequest(a, "DELETE", QStringLiteral("/v1/subscription/addons/extra_devices")).query.isEmpty());
    const auto previewRequest = onlyRequest(a, "GET", QStringLiteral("/v1/subscription/preview"));
    // The preview names the plan "plan" in its query, while the change request uses "planCode" in
    // its body.
    EXPECT_EQ(previewRequest.query.queryItemValue(QStringLiteral("plan")), QStringLiteral("teams"));
    EXPECT_EQ(previewRequest.query.queryItemValue(QStringLiteral("interval")), QStringLiteral("year"));
    // The proration keeps its sign, so -300 stays a credit, and both amounts share the one
    // currency sent. 1'811'808'000 seconds is 2027-06-01T00:00:00Z, the effectiveAt of the answer.
    EXPECT_EQ(preview, (PlanChangePreview{QStringLiteral("teams"), BillingInterval::year, Money{5000, "USD"},
                                          Money{-300, "USD"}, false, at(1'811'808'000)}));
}

TEST_F(CheckoutCalls, ACreatedAnswerIsTheOnlySuccessOfACheckout) {
    // The body is the same valid checkout as elsewhere, so the status 200 alone causes the
    // failure. The error names the case it expected, "created", which is the 201 used in the first
    // test.
    a.server.on("POST", QStringLiteral("/v1/checkout"), dataResponse(200, checkoutBody()));
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->createCheckout(plusOrder(), std::nullopt, false))
                  .expectedCase(),
              QStringLiteral("created"));
}
