/*
 * Checks how decodeResponse turns a status, header fields and an optional body into an operation's
 * typed output. The helpers repeat the order used at run time: ask whether the status needs the
 * body's bytes, collect them if so, then decode. From there the status selects the case, the
 * content type is compared with the one that case documents, and only then is the body parsed. The
 * tests also cover what must bypass decoding, namely empty responses, undocumented statuses and
 * PDF bodies.
 */
#include "FrameTestOperations.h"

#include "API/Runtime/ResponseDeserializer.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

using namespace frametest;
using corvane::test::await;
namespace http = corvane::platform::http;

namespace {

const ClientConfiguration configuration;
// Serves as the success body for both GetThing and ListThings.
const QByteArray thingJson =
    R"({"data":{"id":"t1","url":"https://x.test/a","createdAt":"2024-05-01T09:30:00Z"}})";

// Reads as the runtime does: the body's bytes first when the status's case decodes them.
template <typename OutputT>
OutputT readWire(int status, http::HeaderFields fields, const std::optional<http::Body>& wire) {
    std::optional<QByteArray> bytes;
    // When the status has no case that decodes bytes, the body is left uncollected and bytes stays
    // empty. The decoder then has only the body object to pass on.
    if (wire && readsBodyBytes<OutputT>(status))
        bytes = await(wire->collect());
    return decodeResponse<OutputT>({status, std::move(fields)}, wire, bytes, configuration);
}

// Takes plain bytes for convenience. No value means no body at all, while an empty array becomes a
// body of zero length, and the tests rely on being able to send either.
template <typename Op>
typename Op::Output read(int status, http::HeaderFields fields, std::optional<QByteArray> body) {
    std::optional<http::Body> wire;
    if (body)
        wire = http::Body(*body);
    return readWire<typename Op::Output>(status, std::move(fields), wire);
}

} // namespace

// Matching is lenient where the header says little and strict where it is clear. A missing,
// unparsable or wildcard type counts as the documented one, and case and parameters are ignored. A
// well-formed concrete type has to agree in both halves, so "json/application" is refused.
TEST(ResponseDeserializer, ContentTypeMatching) {
    const Thing expected{QStringLiteral("t1"), QStringLiteral("https://x.test/a"),
                         QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC)};
    // Each is read as the documented "application/json".
    for (const std::optional<QString>& contentType :
         {std::optional<QString>(), std::optional<QString>("application/json"),
          std::optional<QString>("APPLICATION/JSON; charset=utf-8"),
          std::optional<QString>("Application/Json;charset=\"x\""), std::optional<QString>("*/*"),
          std::optional<QString>("application/*"), std::optional<QString>("text/*"),
          std::optional<QString>("nonsense"), std::optional<QString>("application/json; broken"),
          std::optional<QString>("")}) {
        http::HeaderFields fields;
        if (contentType)
            fields.append(QStringLiteral("Content-Type"), *contentType);
        const auto output = read<GetThing>(200, fields, thingJson);
        EXPECT_EQ(output.ok().body.json.data, expected) << contentType.value_or("<none>").toStdString();
    }

    for (const QString& contentType :
         {QStringLiteral("text/html; charset=utf-8"), QStringLiteral("application/problem+json"),
          QStringLiteral("json/application")}) {
        try {
            // The body isn't JSON on purpose. If it were parsed before the type was compared, a
            // decoding error would escape this catch and fail the test.
            read<GetThing>(200, {{"Content-Type", contentType}}, "<html>not json</html>");
            ADD_FAILURE() << "accepted " << contentType.toStdString();
        } catch (const http::UnexpectedContentTypeError& error) {
            EXPECT_EQ(error.expected(), QStringLiteral("application/json"));
            // The received type is reported as it was sent, including parameters such as ";
            // charset=utf-8".
            EXPECT_EQ(error.received(), contentType);
            EXPECT_EQ(error.causeDescription(),
                      QStringLiteral("Unexpected content type, expected: application/json, received: ") +
                          contentType);
        }
    }
}

// The expected type belongs to the status, not to the operation. For 404 it is the problem type,
// so the "application/json" that a 200 needs is refused here.
TEST(ResponseDeserializer, ProblemCasesReadTheProblemDocument) {
    const auto output = read<GetThing>(404, {{"Content-Type", "application/problem+json"}},
                                       R"({"type":"not_found","status":404})");
    EXPECT_EQ(output.notFound().body.applicationProblemJson, (Problem{QStringLiteral("not_found"), 404}));
    EXPECT_THROW(read<GetThing>(404, {{"Content-Type", "application/json"}}, "{}"),
                 http::UnexpectedContentTypeError);
}

TEST(ResponseDeserializer, NoContentIgnoresAnyBody) {
    // Neither the wrong content type nor the stray bytes may matter for a 204, so both loops send
    // "text/html" and one also sends a body that can't be parsed.
    for (const std::optional<QByteArray>& body :
         {std::optional<QByteArray>(), std::optional<QByteArray>("garbage")}) {
        const auto output = read<EndSession>(204, {{"Content-Type", "text/html"}}, body);
        EXPECT_NO_THROW(output.noContent());
        EXPECT_EQ(output.statusCode(), 204);
    }
}

TEST(ResponseDeserializer, UndocumentedStatusesKeepTheResponseUntouched) {
    // 201 is in the list because a success status gets no special treatment: GetThing has no case
    // for it, so it is handed over like 418 or 302.
    for (int status : {201, 418, 302}) {
        const http::HeaderFields fields{{"Content-Type", "text/plain"}, {"X-Request-Id", "r1"}};
        const http::Body body(QByteArray("I'm a teapot, not JSON"));
        const auto output = readWire<GetThing::Output>(status, fields, body);
        // Fatal on purpose, because getIf is dereferenced on the next line and would have nothing
        // to point to for another case.
        ASSERT_TRUE(output.isUndocumented());
        const Undocumented& payload = *output.getIf<Undocumented>();
        EXPECT_EQ(payload.statusCode, status);
        EXPECT_EQ(payload.headerFields, fields);
        EXPECT_EQ(payload.body, body); // the same body, not read
        EXPECT_EQ(output.caseName(), QStringLiteral("undocumented"));
    }
}

TEST(ResponseDeserializer, BodyFailures) {
    // The network hands over an empty body where none came: that is a missing body too.
    for (const std::optional<QByteArray>& missing :
         {std::optional<QByteArray>(), std::optional(QByteArray())})
        EXPECT_THROW(read<GetThing>(200, {{"Content-Type", "application/json"}}, missing),
                     http::MissingResponseBodyError);
    // Three different ways to fail: JSON that is cut off, a required member that is missing, and a
    // date that isn't in the expected format. All of them have to surface as the same error type.
    for (const QByteArray& body :
         {QByteArray("{\"data\":"), QByteArray(R"({"data":{"id":"t1"}})"),
          QByteArray(R"({"data":{"id":"t1","url":"u","createdAt":"2024-05-01 09:30"}})")})
        EXPECT_THROW(read<GetThing>(200, {{"Content-Type", "application/json"}}, body),
                     corvane::coding::DecodingError)
            << body.toStdString();
}

TEST(ResponseDeserializer, ResponseHeadersAndPdfBodies) {
    // A documented response header is optional in the output. Its absence leaves the member empty
    // and doesn't make the response fail.
    const auto listed = read<ListThings>(200, {{"cache-control", "max-age=60"}}, thingJson);
    EXPECT_EQ(listed.ok().headers.cacheControl, QStringLiteral("max-age=60"));
    EXPECT_FALSE(read<ListThings>(200, {}, thingJson).ok().headers.cacheControl.has_value());

    const http::Body pdf(QByteArray("%PDF-1.7"));
    // The PDF is compared as a body object, not as decoded content. This goes through readWire so
    // that the test holds the very body it passes in.
    const auto downloaded = readWire<DownloadThing::Output>(
        200, {{"Content-Type", "application/pdf"}, {"Content-Disposition", "attachment; filename=\"a.pdf\""}},
        pdf);
    EXPECT_EQ(downloaded.ok().body.pdf, pdf);
    EXPECT_EQ(downloaded.ok().headers.contentDisposition, QStringLiteral("attachment; filename=\"a.pdf\""));
    // The content type is still checked for a body that isn't parsed, so JSON can't be passed off
    // as the PDF.
    EXPECT_THROW(read<DownloadThing>(200, {{"Content-Type", "application/json"}}, "{}"),
                 http::UnexpectedContentTypeError);
}
