#pragma once

#include "API/Runtime/ContentType.h"
#include "Coding/Json.h"
#include "HTTP/Body.h"
#include "HTTP/HeaderFields.h"

#include <any>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

namespace corvane::api {

// ---- bodies of documented responses: one record per content type, its member named after it --

template <typename Schema> struct Json {
    static constexpr NamedContentType contentType = NamedContentType::json;
    Schema json;

    static Json decode(const QByteArray& bytes, const coding::CodingOptions& options) {
        return {coding::decodeJsonBytes<Schema>(bytes, options)};
    }
    friend bool operator==(const Json&, const Json&) = default;
};

template <typename Schema> struct ApplicationProblemJson {
    static constexpr NamedContentType contentType = NamedContentType::applicationProblemJson;
    Schema applicationProblemJson;

    static ApplicationProblemJson decode(const QByteArray& bytes, const coding::CodingOptions& options) {
        return {coding::decodeJsonBytes<Schema>(bytes, options)};
    }
    friend bool operator==(const ApplicationProblemJson&, const ApplicationProblemJson&) = default;
};

// Handed on unread, as it arrives.
struct Pdf {
    static constexpr NamedContentType contentType = NamedContentType::pdf;
    platform::http::Body pdf;

    friend bool operator==(const Pdf&, const Pdf&) = default;
};

struct NoContent {};
// Response header records list their fields as `static constexpr auto fields()` returning a
// coding::fieldList of coding::field("Cache-Control", &Headers::cacheControl) …, each an optional
// text.
struct NoHeaders {};

// ---- the payload of one documented status ------------------------------------------------------

template <int S, typename BodyT = NoContent, typename HeadersT = NoHeaders> struct Status {
    static constexpr int status = S;
    using Body = BodyT;
    using Headers = HeadersT;
    HeadersT headers;
    BodyT body;

    friend bool operator==(const Status&, const Status&) = default;
};

template <int S, typename BodyT> struct Status<S, BodyT, NoHeaders> {
    static constexpr int status = S;
    using Body = BodyT;
    using Headers = NoHeaders;
    BodyT body;

    friend bool operator==(const Status&, const Status&) = default;
};

template <int S> struct Status<S, NoContent, NoHeaders> {
    static constexpr int status = S;
    using Body = NoContent;
    using Headers = NoHeaders;

    friend bool operator==(const Status&, const Status&) = default;
};

// Any status the operation doesn't document, kept as received: the body is not read.
struct Undocumented {
    int statusCode = 0;
    platform::http::HeaderFields headerFields;
    std::optional<platform::http::Body> body;

    friend bool operator==(const Undocumented&, const Undocumented&) = default;
};

// Stands for a status that an operation doesn't document.
template <int S> struct NotDocumented {};

// "ok" for 200, "created" for 201 … "serviceUnavailable" for 503; "code" and the number for
// any other status.
QString outputCaseName(int status);

// An output was read through the accessor of a case that it isn't. Carries the whole output;
// the description names the cases only, never a body.
class UnexpectedResponseError : public std::exception {
public:
    UnexpectedResponseError(QString expectedCase, QString receivedCase, int statusCode, std::any output);

    const QString& expectedCase() const { return m_expected; }
    const QString& receivedCase() const { return m_received; }
    int statusCode() const { return m_statusCode; }
    const std::any& output() const { return m_output; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_expected;
    QString m_received;
    int m_statusCode;
    std::any m_output;
    std::string m_what;
};

namespace detail {

template <int S, typename... Cs> struct FindCase { using type = NotDocumented<S>; };
template <int S, typename C, typename... Cs> struct FindCase<S, C, Cs...> {
    using type = std::conditional_t<C::status == S, C, typename FindCase<S, Cs...>::type>;
};

template <int... Statuses> constexpr bool distinct() {
    const int list[] = {Statuses...};
    for (std::size_t i = 0; i < sizeof...(Statuses); ++i)
        for (std::size_t j = i + 1; j < sizeof...(Statuses); ++j)
            if (list[i] == list[j])
                return false;
    return true;
}

// One response read as the case at `index` of an output's cases, Undocumented being the last.
struct ReadCase {
    std::size_t index;
    int statusCode;
    std::shared_ptr<const void> payload;
};
struct OutputFromReadCase;

template <typename C, typename... Cs> constexpr std::size_t caseIndex() {
    constexpr bool matches[] = {std::is_same_v<C, Cs>...};
    for (std::size_t i = 0; i < sizeof...(Cs); ++i)
        if (matches[i])
            return i;
    return sizeof...(Cs);
}

} // namespace detail

// An operation's output: one case per documented status, and `Undocumented` for any other.
// The accessor of a case (`ok()`, `created()` …) gives its payload or throws
// UnexpectedResponseError.
//
// An output never changes once made, so its copies share the one payload. The case is held as a
// number beside a shared pointer rather than in a std::variant: a variant of a dozen cases makes
// hundreds of functions in every file that copies an output, and every operation has an output
// type of its own.
template <typename... Cases> class Output {
    static_assert(detail::distinct<Cases::status...>(), "a status is documented once");

    template <typename C>
    static constexpr std::size_t indexOf = detail::caseIndex<C, Cases..., Undocumented>();
    template <typename C> static constexpr bool isCase = indexOf<C> <= sizeof...(Cases);

public:
    using DocumentedCases = std::tuple<Cases...>;
    template <int S> using CaseFor = typename detail::FindCase<S, Cases...>::type;
    template <int S> static constexpr bool documents = ((Cases::status == S) || ...);

    using Ok = CaseFor<200>;
    using Created = CaseFor<201>;
    using Accepted = CaseFor<202>;
    using NoContent = CaseFor<204>;
    using BadRequest = CaseFor<400>;
    using Unauthorized = CaseFor<401>;
    using Code402 = CaseFor<402>;
    using Forbidden = CaseFor<403>;
    using NotFound = CaseFor<404>;
    using Conflict = CaseFor<409>;
    using TooManyRequests = CaseFor<429>;
    using InternalServerError = CaseFor<500>;
    using ServiceUnavailable = CaseFor<503>;

    template <typename C>
    requires isCase<C> Output(C payload)
        : m_index(indexOf<C>), m_payload(std::make_shared<const C>(std::move(payload))) {
        if constexpr (std::is_same_v<C, Undocumented>)
            m_statusCode = static_cast<const C*>(m_payload.get())->statusCode;
        else
            m_statusCode = C::status;
    }
    // A moved-from output keeps its case too: moving copies the shared pointer.
    Output(const Output&) = default;
    Output& operator=(const Output&) = default;

    template <typename C>
    requires isCase<C>
    const C* getIf() const {
        return m_index == indexOf<C> ? static_cast<const C*>(m_payload.get()) : nullptr;
    }
    bool isUndocumented() const { return m_index == indexOf<Undocumented>; }

    int statusCode() const { return m_statusCode; }
    QString caseName() const {
        return isUndocumented() ? QStringLiteral("undocumented") : outputCaseName(statusCode());
    }

    const Ok& ok() const requires documents<200> { return expect<200>(); }
    const Created& created() const requires documents<201> { return expect<201>(); }
    const Accepted& accepted() const requires documents<202> { return expect<202>(); }
    const NoContent& noContent() const requires documents<204> { return expect<204>(); }
    const BadRequest& badRequest() const requires documents<400> { return expect<400>(); }
    const Unauthorized& unauthorized() const requires documents<401> { return expect<401>(); }
    const Code402& code402() const requires documents<402> { return expect<402>(); }
    const Forbidden& forbidden() const requires documents<403> { return expect<403>(); }
    const NotFound& notFound() const requires documents<404> { return expect<404>(); }
    const Conflict& conflict() const requires documents<409> { return expect<409>(); }
    const TooManyRequests& tooManyRequests() const requires documents<429> { return expect<429>(); }
    const InternalServerError& internalServerError() const requires documents<500> { return expect<500>(); }
    const ServiceUnavailable& serviceUnavailable() const requires documents<503> { return expect<503>(); }

    friend bool operator==(const Output& a, const Output& b) {
        if (a.m_index != b.m_index)
            return false;
        return a.m_payload == b.m_payload || a.template samePayload<Cases..., Undocumented>(b);
    }

private:
    friend struct detail::OutputFromReadCase;
    explicit Output(detail::ReadCase read)
        : m_index(read.index), m_statusCode(read.statusCode), m_payload(std::move(read.payload)) {}

    template <typename... Cs> bool samePayload(const Output& other) const {
        return ((m_index == indexOf<Cs> && *static_cast<const Cs*>(m_payload.get()) ==
                                               *static_cast<const Cs*>(other.m_payload.get())) ||
                ...);
    }

    template <int S> const CaseFor<S>& expect() const {
        if (const auto* payload = getIf<CaseFor<S>>())
            return *payload;
        throw UnexpectedResponseError(outputCaseName(S), caseName(), statusCode(), std::any(*this));
    }

    std::size_t m_index;
    int m_statusCode = 0;
    std::shared_ptr<const void> m_payload;
};

} // namespace corvane::api
