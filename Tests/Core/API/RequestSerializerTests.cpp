/*
 * Checks how serializeRequest turns an operation's typed input into an HTTP request, covering
 * path, query, headers and body. Each test fills an Input, calls the serializer with one shared
 * configuration and compares the result field by field, without a server or client. The path tests
 * establish what is escaped and what is refused outright, while the query, header and body tests
 * establish that absent values leave no trace. Bodies are read back through an asynchronous
 * collect, so the comparison of bytes waits for that to finish.
 */
#include "FrameTestOperations.h"

#include "API/Runtime/RequestSerializer.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

using namespace frametest;
using corvane::test::await;
namespace http = corvane::platform::http;

namespace {

// Default-constructed and const, so one instance serves every test and none can change what
// another sees.
const ClientConfiguration configuration;

// An absent body and an empty one both come back as an empty array, so a test that cares about the
// difference has to look at built.body itself.
QByteArray bodyBytes(const http::RequestAndBody& built) {
    return built.body ? await(built.body->collect()) : QByteArray();
}

} // namespace

// Letters, digits and "-._~" pass through, and everything else becomes the percent-encoded bytes
// of its UTF-8 form, so "é" gives %C3%A9. Encoding "/" as %2F is what keeps a value from adding a
// segment of its own.
TEST(RequestSerializer, PathValuesArePercentEncodedAsOneSegment) {
    struct Case {
        QString value;
        QString path;
    };
    // The last two cases mark the edge of the dot rule: only a value that is exactly "." or ".."
    // is refused. "..." is an ordinary name, and "../x" becomes the single segment "..%2Fx".
    for (const Case& c : {Case{"ck_123", "/checkout/ck_123"}, Case{"a b/c", "/checkout/a%20b%2Fc"},
                          Case{QStringLiteral("é"), "/checkout/%C3%A9"}, Case{"-._~", "/checkout/-._~"},
                          Case{"a+b&c=d?e#f%", "/checkout/a%2Bb%26c%3Dd%3Fe%23f%25"},
                          Case{"...", "/checkout/..."}, Case{"../x", "/checkout/..%2Fx"}}) {
        const auto built = serializeRequest<GetThing>({{c.value}, {}}, configuration);
        EXPECT_EQ(built.request.path, c.path) << c.value.toStdString();
        EXPECT_EQ(built.request.method, "GET");
        // The serializer yields a path without an origin, so scheme and host must not appear in
        // its result.
        EXPECT_FALSE(built.request.scheme.has_value());
        EXPECT_FALSE(built.request.authority.has_value());
    }

    // Each parameter is encoded before it joins the template, so the slash inside "m/2" can't be
    // mistaken for the separator after "members".
    const auto two = serializeRequest<ChangeMember>({{"team 1", "m/2"}, {}, {{"t"}}}, configuration);
    EXPECT_EQ(two.request.method, "PATCH");
    EXPECT_EQ(two.request.path, QStringLiteral("/teams/team%201/members/m%2F2"));
}

// Percent-encoding can't protect these values. An empty one leaves no segment content, and dots
// are unreserved characters, so "/teams/team/members/.." would resolve to "/teams/team/" and
// address another resource. The serializer therefore throws and names the parameter.
TEST(RequestSerializer, RefusesPathValuesThatWouldLeaveTheirSegment) {
    for (const QString& value : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        try {
            serializeRequest<EndOneSession>({{value}, {}}, configuration);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // leaving the test, so the remaining values are still tried.
            ADD_FAILURE() << "built a request for \"" << value.toStdString() << "\"";
        } catch (const InvalidPathParameterError& error) {
            EXPECT_EQ(error.parameter(), QStringLiteral("sessionId"));
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("\"sessionId\"")));
        }
    }
    // The check covers a later parameter too, not just the first in the path.
    EXPECT_THROW(serializeRequest<ChangeMember>({{"team", ".."}, {}, {{"t"}}}, configuration),
                 InvalidPathParameterError);
}

TEST(RequestSerializer, QueryItemsOnlyForPresentValuesInDeclarationOrder) {
    struct Case {
        ListThings::Input::Query query;
        QString path;
    };
    // Query members are positional: limit, cursor, unread, kind. Those left off the end of the
    // braces stay absent. Presence decides, not truth or sign, so false is written as
    // "unread=false" and -5 goes out unchanged.
    for (const Case& c : {
             // With no value present even the "?" is left out.
             Case{{}, "/invoices"},
             Case{{std::nullopt, QStringLiteral("next page")}, "/invoices?cursor=next%20page"},
             Case{{20, QStringLiteral("a&b=c"), false, Kind::extraIp},
                  "/invoices?limit=20&cursor=a%26b%3Dc&unread=false&kind=extra_ip"},
             Case{{-5, std::nullopt, true}, "/invoices?limit=-5&unread=true"},
         }) {
        EXPECT_EQ(serializeRequest<ListThings>({c.query, {}}, configuration).request.path, c.path);
    }
}

TEST(RequestSerializer, AcceptListsWithQualities) {
    using CT = JsonContentTypes;
    struct Case {
        AcceptList<CT> accept;
        QString header;
    };
    // The default list is written without qualities, while an explicit quality gets three
    // decimals: 0.5 becomes "0.500" and 0.1234 becomes "0.123". An empty list still produces the
    // header, with an empty value.
    for (const Case& c : {
             Case{defaultAccept<CT>(), "application/json, application/problem+json"},
             Case{{}, ""},
             Case{{{CT::json(), 0.5}, {CT::other("text/plain"), QualityValue::fromThousandths(0)}},
                  "application/json; q=0.500, text/plain; q=0.000"},
             Case{{{CT::applicationProblemJson(), 0.1234}}, "application/problem+json; q=0.123"},
         }) {
        const auto built = serializeRequest<GetThing>({{"x"}, {c.accept}}, configuration);
        // Comparing the whole list of values also catches a header that was added twice.
        EXPECT_EQ(built.request.headerFields.values(u"Accept"), QStringList{c.header});
    }
    // The default list follows the content types the operation's responses can carry, so it
    // differs from one operation to the next.
    EXPECT_EQ(serializeRequest<EndSession>({}, configuration).request.headerFields.value(u"Accept"),
              QStringLiteral("application/problem+json"));
    EXPECT_EQ(
        serializeRequest<DownloadThing>({{"inv_1"}, {}}, configuration).request.headerFields.value(u"Accept"),
        QStringLiteral("application/pdf, application/problem+json"));
}

TEST(RequestSerializer, JsonBodyIsSortedIndentedWithEscapedSlashesAndSized) {
    CreateThing::Input input;
    input.headers.idempotencyKey = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    // The members are set in the order redirectUri, name, an absent one, at. The expected text
    // below has them sorted by key, with no entry for the absent one and with the 250 milliseconds
    // kept as ".250Z".
    input.body.json = {QStringLiteral("https://app.example.test/cb"), QStringLiteral("Ada's Mac"),
                       std::nullopt, QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 250), Qt::UTC)};
    const auto built = serializeRequest<CreateThing>(input, configuration);

    EXPECT_EQ(built.request.method, "POST");
    EXPECT_EQ(built.request.path, QStringLiteral("/devices"));
    const QByteArray bytes = bodyBytes(built);
    EXPECT_EQ(bytes, "{\n"
                     "    \"at\": \"2024-05-01T09:30:00.250Z\",\n"
                     "    \"name\": \"Ada's Mac\",\n"
                     "    \"redirectUri\": \"https:\\/\\/app.example.test\\/cb\"\n"
                     "}");
    const http::HeaderFields& fields = built.request.headerFields;
    EXPECT_EQ(fields.values(u"Content-Type"), QStringList{"application/json; charset=utf-8"});
    // The length has to match the bytes after indenting and slash escaping, so it is compared with
    // the collected body rather than a fixed number.
    EXPECT_EQ(fields.values(u"Content-Length"), QStringList{QString::number(bytes.size())});
    EXPECT_EQ(fields.values(u"Idempotency-Key"), QStringList{"3F2504E0-4F89-11D3-9A0C-0305E82C3301"});
    // Accept, Content-Type, Content-Length and Idempotency-Key. The count fails if any further
    // header slips in.
    EXPECT_EQ(fields.size(), 4);
}

TEST(RequestSerializer, HeaderParametersAreEncodedAndLeftOutWhenAbsent) {
    CreateThing::Input input;
    input.body.json.name = QStringLiteral("n");
    EXPECT_FALSE(serializeRequest<CreateThing>(input, configuration)
                     .request.headerFields.contains(u"Idempotency-Key"));

    // The line break must not reach the wire as it is, since CR LF would end the header and let
    // the rest of the value start a new one. It becomes "%0D%0A". The lower-case lookup also
    // relies on header names matching in any case.
    input.headers.idempotencyKey = QStringLiteral("key with space\r\n");
    EXPECT_EQ(
        serializeRequest<CreateThing>(input, configuration).request.headerFields.value(u"idempotency-key"),
        QStringLiteral("key%20with%20space%0D%0A"));
}

TEST(RequestSerializer, OptionalBodyAbsentMeansNoBodyAndNoContentHeaders) {
    const auto without = serializeRequest<EndSession>({}, configuration);
    EXPECT_EQ(without.request.method, "POST");
    EXPECT_EQ(without.request.path, QStringLiteral("/auth/logout"));
    EXPECT_FALSE(without.body.has_value());
    EXPECT_FALSE(without.request.headerFields.contains(u"Content-Type"));
    EXPECT_FALSE(without.request.headerFields.contains(u"Content-Length"));

    // The first braces are the headers and the second the optional body. Giving a body brings back
    // the content headers that the call above must not have.
    const auto with = serializeRequest<EndSession>({{}, {{{QStringLiteral("r/1")}}}}, configuration);
    EXPECT_EQ(bodyBytes(with), "{\n    \"refreshToken\": \"r\\/1\"\n}");
    EXPECT_TRUE(with.request.headerFields.contains(u"Content-Length"));

    const auto get = serializeRequest<GetThing>({{"x"}, {}}, configuration);
    EXPECT_FALSE(get.body.has_value());
    EXPECT_EQ(get.request.headerFields.size(), 1); // "Accept" only
}
