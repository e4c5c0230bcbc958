/*
 * Supplies compact operation types for tests of the generic client. An operation ties together an
 * identifier, the content types it accepts, an Input with its path, query, headers and body as
 * needed, and an Output listing the statuses it documents. Method and path template are not stored
 * in the types: they follow from the identifier, and the comments above the operations only quote
 * them. The specializations at the end give the enum cases and record fields their wire names,
 * which the codec needs for queries and JSON bodies.
 */
#pragma once

// Small schema-like records and operations on the frame, bound to identifiers of the table, as
// the generated operations will be.

#include "API/Runtime/OperationFrame.h"
#include "Coding/Json.h"

namespace frametest {

using namespace corvane::api;

// The names sent on the wire come from the enumCases specialization below, so sharedIp goes out as
// "shared_ip".
enum class Kind { sharedIp, extraIp };

struct Thing {
    QString id;
    QString url;
    QDateTime createdAt;
    friend bool operator==(const Thing&, const Thing&) = default;
};

// The envelope around a Thing, which is why tests read body.json.data.id.
struct DataThing {
    Thing data;
    friend bool operator==(const DataThing&, const DataThing&) = default;
};

// Tests fill this record by position, so reordering the members would change what they send. The
// JSON order is set separately in jsonFields, and an empty optional is left out of the body.
struct ThingPayload {
    QString redirectUri;
    QString name;
    std::optional<QString> note;
    std::optional<QDateTime> at;
    friend bool operator==(const ThingPayload&, const ThingPayload&) = default;
};

struct TokenPayload {
    QString refreshToken;
    friend bool operator==(const TokenPayload&, const TokenPayload&) = default;
};

// The status in here is an optional member of the body. The case of an output is chosen by the
// HTTP status instead.
struct Problem {
    QString type;
    std::optional<qint64> status;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// Shortens the Output lists: ProblemCase<404> documents status 404 with a problem body.
template <int S> using ProblemCase = Status<S, ApplicationProblemJson<Problem>>;

// GET "/checkout/{}"
struct GetThing {
    // Selects the table entry that provides method and path; with the checkoutId "ck1" the request
    // goes to "/checkout/ck1" below the base URL.
    static constexpr OperationID id = OperationID::getCheckout;
    using AcceptableContentType = JsonContentTypes;
    struct Input {
        struct Path {
            QString checkoutId;
            friend bool operator==(const Path&, const Path&) = default;
        };
        Path path;
        // Needs no input from the caller: with JsonContentTypes a default value yields
        // "application/json, application/problem+json" as the Accept header.
        AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = corvane::api::Output<Status<200, Json<DataThing>>, ProblemCase<404>, ProblemCase<500>>;
};

// GET "/invoices" with query items and a response header.
struct ListThings {
    static constexpr OperationID id = OperationID::listInvoices;
    using AcceptableContentType = JsonContentTypes;
    struct Input {
        struct Query {
            // All four parameters are optional, and one without a value is left out of the query
            // instead of being sent empty.
            std::optional<qint64> limit;
            std::optional<QString> cursor;
            std::optional<bool> unread;
            std::optional<Kind> kind;
            // Binds the members to their names in the URL, and the order here is the order in the
            // query. A limit of 10, a cursor, no unread and a kind give
            // "?limit=10&cursor=...&kind=shared_ip".
            static constexpr auto parameters() {
                return corvane::coding::fieldList(corvane::coding::field("limit", &Query::limit),
                                                  corvane::coding::field("cursor", &Query::cursor),
                                                  corvane::coding::field("unread", &Query::unread),
                                                  corvane::coding::field("kind", &Query::kind));
            }
            friend bool operator==(const Query&, const Query&) = default;
        };
        Query query;
        AcceptHeaders<AcceptableContentType> headers;
    };
    // The third argument of Status in the Output below, which adds typed headers to the 200 case.
    struct OkHeaders {
        std::optional<QString> cacheControl;
        // Connects the C++ member to the real header name, which could not be a C++ identifier.
        static constexpr auto fields() {
            return corvane::coding::fieldList(
                corvane::coding::field("Cache-Control", &OkHeaders::cacheControl));
        }
        friend bool operator==(const OkHeaders&, const OkHeaders&) = default;
    };
    using Output = corvane::api::Output<Status<200, Json<DataThing>, OkHeaders>, ProblemCase<500>>;
};

// POST "/devices" with an idempotency key and a required body.
struct CreateThing {
    static constexpr OperationID id = OperationID::registerDevice;
    using AcceptableContentType = JsonContentTypes;
    struct Input {
        // Adds the idempotency key to the Accept types; a key set by the caller is sent as
        // "Idempotency-Key".
        IdempotentHeaders<AcceptableContentType> headers;
        // Not optional, in contrast to EndSession, so the type itself requires a body.
        JsonRequestBody<ThingPayload> body;
    };
    using Output = corvane::api::Output<Status<201, Json<DataThing>>, ProblemCase<409>, ProblemCase<500>>;
};

// POST "/auth/logout" with an optional body and no success content.
struct EndSession {
    static constexpr OperationID id = OperationID::logout;
    using AcceptableContentType = ProblemOnlyContentTypes;
    struct Input {
        AcceptHeaders<AcceptableContentType> headers;
        // Left empty, the request goes out without a body and without a Content-Length header.
        std::optional<JsonRequestBody<TokenPayload>> body;
    };
    using Output = corvane::api::Output<Status<204>, ProblemCase<401>, ProblemCase<500>>;
};

// GET "/invoices/{}.pdf"
struct DownloadThing {
    static constexpr OperationID id = OperationID::downloadInvoicePdf;
    using AcceptableContentType = PdfContentTypes;
    struct Input {
        struct Path {
            QString invoiceId;
        };
        Path path;
        AcceptHeaders<AcceptableContentType> headers;
    };
    // Response headers of the PDF answer, bound to their wire names in the same way as in
    // ListThings.
    struct OkHeaders {
        std::optional<QString> contentDisposition;
        static constexpr auto fields() {
            return corvane::coding::fieldList(
                corvane::coding::field("Content-Disposition", &OkHeaders::contentDisposition));
        }
        friend bool operator==(const OkHeaders&, const OkHeaders&) = default;
    };
    using Output = corvane::api::Output<Status<200, Pdf, OkHeaders>, ProblemCase<404>, ProblemCase<500>>;
};

// PATCH "/teams/{}/members/{}"
struct ChangeMember {
    static constexpr OperationID id = OperationID::updateMember;
    using AcceptableContentType = JsonContentTypes;
    struct Input {
        // Two placeholders: teamId goes into the first and memberId into the second, each as one
        // encoded segment. The values "team/1" and "mé" give "/teams/team%2F1/members/m%C3%A9".
        struct Path {
            QString teamId;
            QString memberId;
        };
        Path path;
        AcceptHeaders<AcceptableContentType> headers;
        JsonRequestBody<TokenPayload> body;
    };
    using Output = corvane::api::Output<Status<200, Json<DataThing>>, ProblemCase<500>>;
};

// Two operations of one shape: "/dedicated-ips/{}" by GET and by DELETE.
template <OperationID Id> struct DedicatedIpCall {
    // The only thing that differs between GetIp and ReleaseIp. Method and operation name follow
    // from it, so a mix-up in the lookup would show in the requests.
    static constexpr OperationID id = Id;
    using AcceptableContentType = JsonContentTypes;
    struct Input {
        struct Path {
            QString ipId;
        };
        Path path;
        AcceptHeaders<AcceptableContentType> headers;
    };
    using Output = corvane::api::Output<Status<200, Json<DataThing>>, ProblemCase<404>, ProblemCase<500>>;
};
using GetIp = DedicatedIpCall<OperationID::getDedicatedIp>;
using ReleaseIp = DedicatedIpCall<OperationID::releaseDedicatedIp>;

// DELETE "/me/sessions/{}"
struct EndOneSession {
    // Success is a 204 without content, so the accepted types cover problems only. The tests use
    // this operation to show that the session id ".." is refused before sending.
    static constexpr OperationID id = OperationID::revokeSession;
    using AcceptableContentType = ProblemOnlyContentTypes;
    struct Input {
        struct Path {
            QString sessionId;
        };
        Path path;
        AcceptHeaders<AcceptableContentType> headers;
    };
    using Output = corvane::api::Output<Status<204>, ProblemCase<404>, ProblemCase<500>>;
};

} // namespace frametest

// This specialization and those below stand outside frametest because a template may be
// specialized only in a namespace that encloses it. They must also come before the first use that
// would instantiate the primary template.
template <>
inline constexpr auto corvane::enumCases<frametest::Kind> = std::to_array<corvane::EnumCase<frametest::Kind>>(
    {{frametest::Kind::sharedIp, "shared_ip"}, {frametest::Kind::extraIp, "extra_ip"}});
// The string is the JSON key and the member pointer says where its value lives, so a C++ member
// can be renamed without changing the format.
template <>
inline constexpr auto corvane::coding::jsonFields<frametest::Thing> =
    fieldList(field("createdAt", &frametest::Thing::createdAt), field("id", &frametest::Thing::id),
              field("url", &frametest::Thing::url));
template <>
inline constexpr auto
    corvane::coding::jsonFields<frametest::DataThing> = fieldList(field("data", &frametest::DataThing::data));
// Listed alphabetically and not in declaration order, which matches the key order that the client
// test expects in the request body: name, note, redirectUri, with "at" missing when empty.
template <>
inline constexpr auto corvane::coding::jsonFields<frametest::ThingPayload> =
    fieldList(field("at", &frametest::ThingPayload::at), field("name", &frametest::ThingPayload::name),
              field("note", &frametest::ThingPayload::note),
              field("redirectUri", &frametest::ThingPayload::redirectUri));
template <>
inline constexpr auto corvane::coding::jsonFields<frametest::TokenPayload> =
    fieldList(field("refreshToken", &frametest::TokenPayload::refreshToken));
template <>
inline constexpr auto corvane::coding::jsonFields<frametest::Problem> =
    fieldList(field("status", &frametest::Problem::status), field("type", &frametest::Problem::type));
