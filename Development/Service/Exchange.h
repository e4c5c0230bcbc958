#pragma once

// One request to the development service and its answer. Handlers read the request body as the
// operation's own payload schema and answer with the operation's own success schema, so that the
// service and the client code against the same declarations.

#include "API/Operations/OperationList.h"
#include "Coding/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <algorithm>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane::development {

struct Call {
    api::OperationID operation{};
    QStringList pathParameters; // in the order of the operation's path template
    QUrlQuery query;
    QByteArray body;
    QString bearer; // the access token sent, empty when none
};

struct Reply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // beyond the type and length
};

// A problem document; handlers throw it and the server answers it.
struct Problem : std::exception {
    int status = 500;
    QString type;
    QString title;

    Problem(int s, QString t, QString text) : status(s), type(std::move(t)), title(std::move(text)) {}
    const char* what() const noexcept override { return "problem"; }
};

// The problem type the service uses for a status when nothing more precise applies.
QString problemTypeFor(int status);
Reply problemReply(int status, const QString& type, const QString& title);

namespace detail {
template <typename O> struct FirstCase;
template <typename C, typename... Cs> struct FirstCase<api::Output<C, Cs...>> { using type = C; };
template <typename B> struct JsonSchema { using type = void; };
template <typename S> struct JsonSchema<api::Json<S>> { using type = S; };
template <typename T> struct Unwrapped { using type = T; };
template <typename T> struct Unwrapped<std::optional<T>> { using type = T; };
} // namespace detail

// The first documented answer of an operation is its success.
template <typename Op> using Success = typename detail::FirstCase<typename Op::Output>::type;
template <typename Op> using SuccessSchema = typename detail::JsonSchema<typename Success<Op>::Body>::type;
template <typename Op>
using PayloadOf =
    decltype(std::declval<typename detail::Unwrapped<
                 std::remove_cvref_t<decltype(std::declval<typename Op::Input>().body)>>::type>()
                 .json);

// The operation's success status with its body.
template <typename Op> Reply ok(const SuccessSchema<Op>& value) {
    return {Success<Op>::status, "application/json", coding::encodeJsonBytes(value)};
}

// The success of an operation that answers without a body.
template <typename Op> Reply done() {
    static_assert(std::is_same_v<typename Success<Op>::Body, api::NoContent>);
    return {Success<Op>::status, {}, {}};
}

// The request body read as the operation's payload; a body that doesn't read is a 400 problem.
template <typename Op> PayloadOf<Op> payload(const Call& call) {
    try {
        return coding::decodeJsonBytes<PayloadOf<Op>>(call.body);
    } catch (const std::exception&) {
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("The request body is not valid."));
    }
}

// The request body when the operation's body is optional and one was sent.
template <typename Op> std::optional<PayloadOf<Op>> optionalPayload(const Call& call) {
    if (call.body.trimmed().isEmpty())
        return std::nullopt;
    return payload<Op>(call);
}

// Many schemas declare their own copy of one enumeration: a case of one read as the same-named
// case of another's.
template <typename To, typename From> To sameCase(From value) {
    return fromRawValue<To>(rawValue(value)).value_or(To{});
}

inline Problem notFound(const QString& what) {
    return Problem(404, QStringLiteral("not_found"), what + QStringLiteral(" was not found."));
}

} // namespace corvane::development

namespace corvane::development {

// A whole-number query item, or the fallback when it is absent or not a number.
inline qint64 queryNumber(const Call& call, const QString& name, qint64 fallback) {
    bool isNumber = false;
    const qint64 value = call.query.queryItemValue(name).toLongLong(&isNumber);
    return isNumber ? value : fallback;
}

// The page of a list, counting pages from 1; fewer items on the last page.
template <typename T> QList<T> pageOf(const QList<T>& items, qint64 page, qint64 perPage) {
    const qint64 from = (std::max<qint64>(page, 1) - 1) * perPage;
    return from >= items.size() ? QList<T>{} : items.mid(from, perPage);
}

inline qint64 pageCount(qsizetype total, qint64 perPage) {
    return std::max<qint64>(1, (qint64(total) + perPage - 1) / perPage);
}

} // namespace corvane::development
