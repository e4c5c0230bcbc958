/*
 * Drives the saved-card and invoice calls of the facade against a scripted HTTP server, checking
 * both the values callers receive and the requests that were sent. Each test begins with the
 * signed-in account `a`: it scripts answers on a.server, awaits calls on a.api, then compares
 * results or looks up recorded requests. A route has to be scripted before the call that uses it
 * is awaited. Failures are read through errorOf, which names the expected exception type, so an
 * undocumented status, an overlong body and a service problem are told apart.
 */
#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "HTTP/Body.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using PaymentCalls = SignedInAccount;

// 20 MiB: 20 × 1,048,576 = 20,971,520 bytes.
constexpr qsizetype kDocumentLimit = 20'971'520;

// A full invoice whose amounts agree: 2 × 1000 = 2000 for the line, and 1724 net + 276 VAT = 2000
// in total. Keep them in step when changing one, because the tests compare several of them.
QJsonObject invoiceBody() {
    const QJsonObject party{{"email", "ada@example.com"}, {"name", "Ada"}};
    return {{"billedTo", party},
            {"cardLast4", "4242"},
            {"currency", "KES"},
            {"gateway", "paystack"},
            {"id", "inv-1"},
            {"issuedAt", "2027-05-01T09:30:00Z"},
            {"kind", "receipt"},
            {"lines", QJsonArray{QJsonObject{{"amountMinor", 2000},
                                             {"description", "Extra devices"},
                                             {"quantity", 2},
                                             {"unitAmountMinor", 1000}}}},
            {"method", "app_store"},
            {"netMinor", 1724},
            {"number", "CV-0001"},
            {"paymentReference", "ref"},
            {"seller", party},
            {"status", "partially_refunded"},
            {"totalMinor", 2000},
            {"vatMinor", 276},
            {"vatRateBp", 1600}};
}

// The body is filler, not a real PDF; the tests depend on its length alone, and the content type
// goes with it.
ScriptedResponse pdf(qsizetype size) {
    return ScriptedResponse{200, {{"Content-Type", "application/pdf"}}, QByteArray(size, 'p'), {}};
}

} // namespace

TEST_F(PaymentCalls, CardsAreListedAndChanged) {
    a.server.on("GET", QStringLiteral("/v1/payment-methods"),
                dataResponse(200, QJsonArray{QJsonObject{{"brand", "mastercard"},
                                                         {"currency", "NGN"},
                                                         {"expMonth", 4},
                                                         {"expYear", 2029},
                                                         {"gateway", "paystack"},
                                                         {"id", "card-1"},
                                                         {"isDefault", true},
                                                         {"last4", "5100"}}}));
    // This route answers with a small object, though the caller awaits the call without using a
    // result.
    a.server.on("POST", QStringLiteral("/v1/payment-methods/card-1/default"),
                dataResponse(200, QJsonObject{{"id", "card-1"}}));
    a.server.on("DELETE", QStringLiteral("/v1/payment-methods/card-1"), ScriptedResponse{204, {}, {}, {}});
    // A 200 in place of the 204 that card-1 gets, to show that removal doesn't take just any
    // success status.
    a.server.on("DELETE", QStringLiteral("/v1/payment-methods/card-2"), dataResponse(200, QJsonObject{}));

    // The fields are given by position: ID, brand, last four digits, expiry month and year,
    // currency, default flag. The gateway in the answer has no place in SavedCard here.
    EXPECT_EQ(await(a.api->listPaymentMethods()),
              QList<SavedCard>({{QStringLiteral("card-1"), QStringLiteral("mastercard"),
                                 QStringLiteral("5100"), 4, 2029, QStringLiteral("NGN"), true}}));
    await(a.api->setDefaultPaymentMethod(QStringLiteral("card-1")));
    await(a.api->removePaymentMethod(QStringLiteral("card-1")));
    // The error names the case that was expected, noContent, rather than the status that arrived.
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->removePaymentMethod(QStringLiteral("card-2")))
                  .expectedCase(),
              QStringLiteral("noContent"));
    // Changing the default card must carry an idempotency key; its format is checked with the
    // profile calls.
    EXPECT_FALSE(onlyRequest(a, "POST", QStringLiteral("/v1/payment-methods/card-1/default"))
                     .header("Idempotency-Key")
                     .isEmpty());
}

// The counters agree with each other: 61 invoices at 20 a page need 4 pages, and page 3 is asked
// for.
TEST_F(PaymentCalls, InvoicesAreReadTwentyAPage) {
    a.server.on("GET", QStringLiteral("/v1/invoices"),
                ScriptedResponse::json(
                    200, QJsonDocument(QJsonObject{{"data", QJsonArray{invoiceBody()}},
                                                   {"meta", QJsonObject{{"lastPage", 4},
                                                                        {"page", 3},
                                                                        {"perPage", 20},
                                                                        {"total", 61},
                                                                        {"years", QJsonArray{2027}}}}})));

    const InvoicePage page = await(a.api->listInvoices(3));

    // The caller passes just the page number; the page size of 20 is added by the facade and must
    // appear in the query.
    EXPECT_EQ(onlyRequest(a, "GET", QStringLiteral("/v1/invoices")).target, "/v1/invoices?page=3&perPage=20");
    EXPECT_EQ(page.page, 3);
    EXPECT_EQ(page.lastPage, 4);
    // Stops the test here if the list is empty, since the next line takes a reference to its first
    // element.
    ASSERT_EQ(page.invoices.size(), 1);
    const Invoice& invoice = page.invoices[0];
    EXPECT_EQ(invoice.status, Invoice::Status::partiallyRefunded);
    EXPECT_EQ(invoice.method, QStringLiteral("app_store"));
    // The document holds bare amounts and a single currency; the facade joins them, so 2000 and
    // "KES" become one Money value.
    EXPECT_EQ(invoice.total, (Money{2000, QStringLiteral("KES")}));
    EXPECT_EQ(invoice.vat, (Money{276, QStringLiteral("KES")}));
    // The line carries its full amount, 2000, and not the unit amount of 1000.
    EXPECT_EQ(invoice.lines,
              QList<Invoice::Line>({{QStringLiteral("Extra devices"), 2, Money{2000, "KES"}}}));
}

// Page 5 lies past the last page, 2 (21 invoices at 20 a page). The service's counters are passed
// on unclamped with an empty list, so a caller can still tell where the pages end.
TEST_F(PaymentCalls, AnEmptyPageKeepsItsCounters) {
    a.server.on("GET", QStringLiteral("/v1/invoices"),
                ScriptedResponse::json(
                    200, QJsonDocument(QJsonObject{{"data", QJsonArray{}},
                                                   {"meta", QJsonObject{{"lastPage", 2},
                                                                        {"page", 5},
                                                                        {"perPage", 20},
                                                                        {"total", 21},
                                                                        {"years", QJsonArray{}}}}})));
    EXPECT_EQ(await(a.api->listInvoices(5)), (InvoicePage{{}, 5, 2}));
}

// Tests both sides of the limit: a body of exactly 20,971,520 bytes is returned whole, and one
// byte more is refused.
TEST_F(PaymentCalls, AnInvoiceDocumentIsReadUpToTwentyMebibytes) {
    a.server.on("GET", QStringLiteral("/v1/invoices/inv-1.pdf"), pdf(kDocumentLimit));
    a.server.on("GET", QStringLiteral("/v1/invoices/inv-2.pdf"), pdf(kDocumentLimit + 1));
    a.server.on("GET", QStringLiteral("/v1/invoices/inv-3.pdf"), ScriptedResponse::problem(404, "not_found"));

    EXPECT_EQ(await(a.api->downloadInvoicePdf(QStringLiteral("inv-1"))).size(), kDocumentLimit);
    // The error reports the limit that applied, not the size of the body.
    EXPECT_EQ(
        errorOf<platform::http::BodyTooLongError>(a.api->downloadInvoicePdf(QStringLiteral("inv-2"))).limit(),
        kDocumentLimit);
    // A missing document comes back as the service's own problem, although the success answer is a
    // PDF and not JSON.
    EXPECT_EQ(errorOf<APIProblem>(a.api->downloadInvoicePdf(QStringLiteral("inv-3"))).status, 404);
    EXPECT_TRUE(onlyRequest(a, "GET", QStringLiteral("/v1/invoices/inv-1.pdf"))
                    .header("Accept")
                    .contains("application/pdf"));
}
