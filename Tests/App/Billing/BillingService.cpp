/*
 * Supplies the fake host, the JSON bodies and the fixture helpers shared by the billing tests. The
 * builders fill in complete objects and take as parameters only what tests vary, so the fixed
 * values are part of what tests expect: changing a price, a notice version or an interval here
 * changes results there. answerCatalogue scripts the six routes that a load reads, and
 * awaitRequests lets a test act while answers are held back.
 */
#include "BillingService.h"

namespace corvane::billingtest {

// Counts before calling the hook, so the hook already sees the new count. The hook runs before the
// task completes, which lets a test sign out or read the model while the caller is still waiting
// for the refresh.
QCoro::Task<> FakeHost::refresh() {
    ++refreshes;
    if (onRefresh)
        onRefresh();
    co_return;
}

// Has a monthly price only, 1000 minor units in USD; the checkout test relies on there being no
// yearly one. The code also serves as the name and in the price id, such as pr-plus.
QJsonObject planJson(const QString& code, const QString& tagline) {
    return {{"autoRenews", true},
            {"code", code},
            {"deviceLimit", 10},
            {"features", QJsonArray{"Shared IPs"}},
            {"includesDedicatedIp", false},
            {"name", code},
            {"prices", QJsonArray{QJsonObject{{"amountMinor", 1000},
                                              {"currency", "USD"},
                                              {"id", "pr-" + code},
                                              {"interval", "month"},
                                              {"planCode", code}}}},
            {"tagline", tagline},
            {"trialDays", 7}};
}

// The amount is in minor units, so 500 in USD is shown as $5. The interval is fixed to month.
QJsonObject addonJson(const QString& code, const QString& currency, qint64 amount) {
    return {{"amountMinor", amount},  {"availableOn", QJsonArray{"plus"}},
            {"code", code},           {"currency", currency},
            {"description", "More"},  {"interval", "month"},
            {"name", "Extra " + code}};
}

QJsonObject cardJson(const QString& id, const QString& currency, bool isDefault) {
    return {{"brand", "visa"},        {"currency", currency},  {"expMonth", 4},
            {"expYear", 2029},        {"gateway", "paystack"}, {"id", id},
            {"isDefault", isDefault}, {"last4", "4242"}};
}

// Without a subscription the key is left out altogether instead of being set to null. Only
// seatsAtRenewal varies, so tests can tell one stored record from another.
QJsonObject teamsBillingJson(qint64 seatsAtRenewal, bool withSubscription) {
    QJsonObject body{{"heldIps", 0},   {"ipGraceDays", 7},
                     {"paidSeats", 5}, {"seatsAtRenewal", seatsAtRenewal},
                     {"seatsUsed", 3}, {"teamCount", 1}};
    if (withSubscription)
        body.insert(QStringLiteral("subscription"), facadetest::subscriptionBody(QStringLiteral("teams")));
    return body;
}

// The notice version is the same one that the accept test sends back.
QJsonObject invitationJson(const QString& id) {
    return {{"deviceLimit", 3},
            {"id", id},
            {"invitedAt", "2027-05-01T09:30:00Z"},
            {"role", "member"},
            {"teamId", "t-1"},
            {"teamName", "Crew"},
            {"visibilityNotice", QJsonObject{{"text", "Admins see your devices."}, {"version", "2027-03"}}}};
}

// The amounts agree with each other: 900 net and 100 VAT make the total of 1000.
QJsonObject invoiceJson(const QString& id) {
    const QJsonObject party{{"email", "ada@example.com"}, {"name", "Ada"}};
    return {{"billedTo", party},
            {"currency", "USD"},
            {"gateway", "paystack"},
            {"id", id},
            {"issuedAt", "2027-05-01T09:30:00Z"},
            {"kind", "receipt"},
            {"lines", QJsonArray{}},
            {"method", "card"},
            {"netMinor", 900},
            {"number", "CV-" + id},
            {"paymentReference", "ref"},
            {"seller", party},
            {"status", "paid"},
            {"totalMinor", 1000},
            {"vatMinor", 100},
            {"vatRateBp", 1000}};
}

// The metadata stands beside the data, so the body is built whole here. page and lastPage are what
// the model reports as its position in the receipts.
ScriptedResponse invoicePage(const QStringList& ids, qint64 page, qint64 lastPage) {
    QJsonArray invoices;
    for (const QString& id : ids)
        invoices.append(invoiceJson(id));
    return ScriptedResponse::json(
        200, QJsonDocument(QJsonObject{{"data", invoices},
                                       {"meta", QJsonObject{{"lastPage", lastPage},
                                                            {"page", page},
                                                            {"perPage", 20},
                                                            {"total", ids.size()},
                                                            {"years", QJsonArray{2027}}}}}));
}

// Covers every route that load asks for, but not the invoices, which a test must script itself.
// Calling it again replaces failures scripted in between.
void BillingService::answerCatalogue(const QJsonArray& cards) {
    a.server.on("GET", kPlans, dataResponse(200, QJsonArray{planJson("plus", "More for you")}));
    a.server.on("GET", kAddons, dataResponse(200, QJsonArray{addonJson("extra_ip", "USD", 500)}));
    a.server.on("GET", kCards, dataResponse(200, cards));
    a.server.on(
        "GET", kWebPayments,
        dataResponse(
            200, QJsonObject{{"enabled", true}, {"notice", ""}, {"appStoreUrl", ""}, {"googlePlayUrl", ""}}));
    a.server.on("GET", kTeamsBilling, dataResponse(200, teamsBillingJson(4, true)));
    a.server.on("GET", kInvitations, dataResponse(200, QJsonArray{invitationJson("inv-1")}));
}

// Returns once at least count requests have arrived since the server started, not since this call;
// a test with earlier traffic adds its own baseline. ASSERT_TRUE needs a function that returns
// void and, on failure, leaves only this one.
void BillingService::awaitRequests(qsizetype count) {
    // Connected before the first count is read, and the count is read again after each signal. The
    // ten seconds apply to each wait, not to the whole loop.
    QSignalSpy received(&a.server, &test::LocalHTTPServer::requestReceived);
    while (a.server.requests().size() < count)
        ASSERT_TRUE(received.wait(10'000)) << "only " << a.server.requests().size() << " requests arrived";
}

} // namespace corvane::billingtest
