/*
 * Drives the invoice and location operations of a client against a local server and checks both
 * the decoded output and the request as it was recorded. A test scripts its answers first, since
 * the call needs a route to hit, then awaits the call and reads the last request. Wire::answer
 * puts "/v1" before the path, so the scripted paths lack it while the expected targets have it. An
 * undocumented status comes back as an output, whereas an answer that can't be read ends in a
 * ClientError that wraps the cause. The raw value and percent-decoding tests call their functions
 * directly, without a server.
 */
#include "OperationWire.h"

#include "API/Runtime/URICoding.h"
#include "HTTP/RuntimeErrors.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test::wire;
using corvane::test::await;
using corvane::test::ScriptedResponse;
namespace Schemas = corvane::Components::Schemas;
using Kind = corvane::Operations::ListInvoices::Input::Query::KindPayload;

namespace {

// The list is empty but "years" is not, so the tests can still tell that the page was decoded.
const QByteArray kEmptyPage =
    R"({"data":[],"meta":{"lastPage":1,"page":1,"perPage":20,"total":0,"years":[2024]}})";
// A NUL byte and a control byte: the document goes through as bytes, not as text.
const QByteArray kPdf = QByteArray("%PDF-1.7\n\x00\x01"
                                   "binary",
                                   17);

} // namespace

TEST(InvoiceOperationWire, ListInvoicesWritesTheSetQueryItemsInOrder) {
    Wire w;
    w.answer("GET", "/invoices", 200, kEmptyPage);
    using Query = Operations::ListInvoices::Input::Query;
    // The members are page, perPage, kind and year, in the order in which they are written. The
    // kind goes out as its raw value, so companyInvoice becomes "company_invoice", and a year of
    // -1 passes unchecked.
    const struct {
        Query query;
        QByteArray target;
    } cases[] = {
        {{}, "/v1/invoices"},
        {{std::nullopt, 50, std::nullopt, std::nullopt}, "/v1/invoices?perPage=50"},
        {{1, 20, Kind::receipt, 2024}, "/v1/invoices?page=1&perPage=20&kind=receipt&year=2024"},
        {{2, std::nullopt, Kind::companyInvoice, std::nullopt}, "/v1/invoices?page=2&kind=company_invoice"},
        {{std::nullopt, std::nullopt, std::nullopt, -1}, "/v1/invoices?year=-1"},
    };
    for (const auto& c : cases) {
        const auto output = await(w.client.listInvoices({c.query, {}}));
        EXPECT_EQ(output.ok().body.json.meta.years, QList<qint64>{2024});
        EXPECT_EQ(w.lastRequest().target, c.target);
    }
}

TEST(InvoiceOperationWire, KindReadsOnlyItsExactRawValues) {
    // The match is case-sensitive and takes the raw value, not the enumerator's name:
    // "company_invoice" is read, "companyInvoice" is not.
    EXPECT_EQ(fromRawValue<Kind>(u"company_invoice"), Kind::companyInvoice);
    EXPECT_EQ(fromRawValue<Kind>(u"Receipt"), std::nullopt);
    EXPECT_EQ(fromRawValue<Kind>(u"companyInvoice"), std::nullopt);
}

TEST(InvoiceOperationWire, DownloadInvoicePdfHandsTheDocumentOnWithItsHeaders) {
    Wire w;
    // The route is given in decoded form, although the request carries the identifier
    // percent-encoded.
    w.answer("GET", "/invoices/a b/c.pdf",
             ScriptedResponse{200,
                              {{"Content-Type", "application/pdf"},
                               {"Content-Disposition", "attachment; filename=\"CV%20001.pdf\""}},
                              kPdf,
                              {}});

    const auto output = await(w.client.downloadInvoicePdf({{QStringLiteral("a b/c")}, {}}));

    const auto& ok = output.ok();
    EXPECT_EQ(ok.headers.contentType, QStringLiteral("application/pdf"));
    // The header value is percent-decoded on reading: the %20 in "CV%20001.pdf" becomes a space
    // and the "001" after it stays.
    EXPECT_EQ(ok.headers.contentDisposition, QStringLiteral("attachment; filename=\"CV 001.pdf\""));
    // kPdf has 17 bytes: 9 up to the newline, the two control bytes and 6 for "binary". Without
    // the explicit length the array would end at the NUL, after 9 bytes, and nothing behind it
    // would be compared.
    EXPECT_EQ(await(ok.body.pdf.collect()), kPdf);
    const auto sent = w.lastRequest();
    // The slash in the identifier must become %2F. Left as it is, it would split the identifier
    // into two path segments.
    EXPECT_EQ(sent.target, "/v1/invoices/a%20b%2Fc.pdf");
    EXPECT_EQ(sent.header("Accept"), "application/pdf, application/problem+json");
}

TEST(InvoiceOperationWire, DownloadInvoicePdfChecksTheContentTypeFirst) {
    Wire w;
    // A 200 without any Content-Type is still taken as the PDF. When the header is there, its
    // letter case and parameters don't matter, but another type fails the call even though the
    // status is documented.
    w.answer("GET", "/invoices/bare.pdf", ScriptedResponse{200, {}, kPdf, {}});
    w.answer("GET", "/invoices/upper.pdf", 200, kPdf, "Application/PDF; name=x");
    w.answer("GET", "/invoices/json.pdf", 200, "{}", "application/json");

    const auto bare = await(w.client.downloadInvoicePdf({{"bare"}, {}}));
    EXPECT_EQ(bare.ok().headers.contentDisposition, std::nullopt);
    EXPECT_EQ(await(bare.ok().body.pdf.collect()), kPdf);
    EXPECT_NO_THROW(await(w.client.downloadInvoicePdf({{"upper"}, {}})).ok());

    const http::ClientError error = clientErrorOf(w.client.downloadInvoicePdf({{"json"}, {}}));
    // The pointer is null when the cause is of another type, so the test has to stop here before
    // the next line dereferences it.
    ASSERT_NE(error.underlyingErrorAs<http::UnexpectedContentTypeError>(), nullptr);
    EXPECT_EQ(error.underlyingErrorAs<http::UnexpectedContentTypeError>()->received(),
              QStringLiteral("application/json"));
}

TEST(InvoiceOperationWire, AResponseHeaderThatIsNotPercentEncodedTextFailsTheReader) {
    Wire w;
    // Status and content type are both as documented, which leaves "%zz", not a pair of hex
    // digits, as the reason for the failure.
    w.answer("GET", "/invoices/bad.pdf",
             ScriptedResponse{
                 200, {{"Content-Type", "application/pdf"}, {"Content-Disposition", "a%zzb"}}, kPdf, {}});

    const http::ClientError error = clientErrorOf(w.client.downloadInvoicePdf({{"bad"}, {}}));

    ASSERT_NE(error.underlyingErrorAs<coding::DecodingError>(), nullptr);
    EXPECT_EQ(error.operationID(), QStringLiteral("downloadInvoicePdf"));
}

TEST(InvoiceOperationWire, PercentDecodingOfHeaderValues) {
    // Decoding fails when a percent sign lacks two hex digits or when the resulting bytes aren't
    // valid UTF-8: %C3 alone is half a character, while %C3%A9 is "é". A plus sign stays a plus,
    // and empty text gives an empty string, not nullopt.
    const struct {
        QString text;
        std::optional<QString> decoded;
    } cases[] = {
        {"a%20b", "a b"},
        {"a+b", "a+b"},
        {"%C3%A9", QString::fromUtf8("é")},
        {"100%", std::nullopt},
        {"%4", std::nullopt},
        {"%G0", std::nullopt},
        {"%C3", std::nullopt},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(api::percentDecode(c.text), c.decoded) << c.text.toStdString();
}

TEST(LocationOperationWire, ListLocationsReadsTheListAndItsCacheAdvice) {
    Wire w;
    // The header is sent twice on purpose: repeated values are joined with a comma and a space, in
    // the order they arrived.
    w.answer("GET", "/locations",
             ScriptedResponse{200,
                              {{"Content-Type", "application/json"},
                               {"Cache-Control", "max-age=60"},
                               {"Cache-Control", "public"}},
                              "{\"data\":[" + kLocation + "]}",
                              {}});

    const auto output = await(w.client.listLocations({}));

    EXPECT_EQ(output.ok().headers.cacheControl, QStringLiteral("max-age=60, public"));
    // Calling first() on an empty list is invalid, so a wrong size must end the test here.
    ASSERT_EQ(output.ok().body.json.data.size(), 1);
    EXPECT_EQ(output.ok().body.json.data.first().code, QStringLiteral("lon"));
}

TEST(LocationOperationWire, ListLocationsWithoutCacheAdviceOrLocations) {
    Wire w;
    w.answer("GET", "/locations", 200, R"({"data":[]})");

    const auto output = await(w.client.listLocations({}));

    // A missing header reads as nullopt and doesn't fail the call.
    EXPECT_EQ(output.ok().headers.cacheControl, std::nullopt);
    EXPECT_TRUE(output.ok().body.json.data.isEmpty());
}

TEST(LocationOperationWire, WarmLocationIsABodilessPostAnsweredWithAccepted) {
    Wire w;
    // Only the 202 is a documented success of this operation, so the 200 comes back undocumented
    // although it carries the same body.
    w.answer("POST", "/locations/lon/warm", 202, data(kLocation));
    w.answer("POST", "/locations/new york/warm", 200, data(kLocation));
    w.answer("POST", "/locations/par/warm", 429, kProblem, "application/problem+json");

    EXPECT_EQ(await(w.client.warmLocation({{"lon"}, {}})).accepted().body.json.data.city,
              QStringLiteral("London"));
    // The request is copied before the next call, after which lastRequest() would return a
    // different one.
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
    EXPECT_TRUE(sent.header("Content-Length").isEmpty());

    const auto ok = await(w.client.warmLocation({{"new york"}, {}}));
    EXPECT_TRUE(ok.isUndocumented());
    EXPECT_EQ(w.lastRequest().target, "/v1/locations/new%20york/warm");
    // The problem body says 409 while the response status is 429. The case follows the response
    // status, not the number in the body.
    EXPECT_NO_THROW(await(w.client.warmLocation({{"par"}, {}})).tooManyRequests());
}

TEST(LocationOperationWire, GetExitIpReadsTheAddressTheServiceSees) {
    Wire w;
    w.answer("GET", "/ip", 200, data(R"({"city":"London","ip":"203.0.113.7","protected":true})"));

    const auto output = await(w.client.getExitIp({}));

    // This reference points into the output, which therefore has to stay alive as long as it is
    // used.
    const Schemas::ExitIp& exit = output.ok().body.json.data;
    EXPECT_EQ(exit.ip, QStringLiteral("203.0.113.7"));
    EXPECT_TRUE(exit.protected_);
    // The answer leaves out the country code, and an absent optional member decodes to nullopt.
    EXPECT_EQ(exit.countryCode, std::nullopt);
    EXPECT_EQ(w.lastRequest().target, "/v1/ip");
}

TEST(LocationOperationWire, GetExitIpDocumentsNoClientErrors) {
    Wire w;
    // Even a valid problem document doesn't make a 404 a documented case here; the output only
    // keeps the status.
    w.answer("GET", "/ip", 404, kProblem, "application/problem+json");

    const auto output = await(w.client.getExitIp({}));

    EXPECT_TRUE(output.isUndocumented());
    EXPECT_EQ(output.statusCode(), 404);
}
