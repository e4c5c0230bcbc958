#pragma once

#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/ContentType.h"
#include "API/Runtime/Output.h"
#include "HTTP/RuntimeClient.h"

#include <array>
#include <memory>
#include <span>
#include <tuple>

namespace corvane::api {

namespace detail {

// A declared response header: every field of that name, joined by ", " in order of arrival, then
// percent-decoded; absent when there is none. Throws coding::DecodingError on a bad escape.
std::optional<QString> readResponseHeader(const platform::http::HeaderFields& fields, const QString& name);

template <typename Headers> Headers readResponseHeaders(const platform::http::HeaderFields& fields) {
    Headers headers{};
    coding::applyFields(
        [&](const auto&... field) {
            ((headers.*(field.member) = readResponseHeader(fields, QString::fromLatin1(field.key))), ...);
        },
        Headers::fields());
    return headers;
}

template <typename Case>
inline constexpr bool decodesBytes =
    !std::is_same_v<typename Case::Body, NoContent> && !std::is_same_v<typename Case::Body, Pdf>;

template <typename... Cases> bool readsBytes(int status, std::tuple<Cases...>*) {
    return ((status == Cases::status && decodesBytes<Cases>) || ...);
}

// A documented body: a PDF handed on as it arrives, anything else decoded from its bytes.
template <typename BodyT>
BodyT readBody(const platform::http::Response& response, const std::optional<platform::http::Body>& body,
               const std::optional<QByteArray>& bytes, const ClientConfiguration& configuration) {
    if constexpr (std::is_same_v<BodyT, Pdf>) {
        if (!body)
            throw platform::http::MissingResponseBodyError();
        checkContentType(response.headerFields, rawValue(BodyT::contentType));
        return Pdf{*body};
    } else {
        // The network hands over a body for every response, so an empty one is a missing one,
        // whatever type an empty answer claims (servers drop or default it).
        if (!bytes || bytes->isEmpty())
            throw platform::http::MissingResponseBodyError();
        checkContentType(response.headerFields, rawValue(BodyT::contentType));
        return BodyT::decode(*bytes, configuration.coding);
    }
}

// The payload of one documented case, read from the response. Written per case rather than per
// output: the problem cases recur in nearly every operation, and each is then compiled once.
template <typename Case>
std::shared_ptr<const void>
readCase(const platform::http::Response& response, const std::optional<platform::http::Body>& body,
         const std::optional<QByteArray>& bytes, const ClientConfiguration& configuration) {
    using BodyT = typename Case::Body;
    using Headers = typename Case::Headers;
    if constexpr (std::is_same_v<BodyT, NoContent>) {
        // Nothing to read; a body sent all the same is ignored.
        return std::make_shared<const Case>();
    } else if constexpr (std::is_same_v<Headers, NoHeaders>) {
        return std::make_shared<const Case>(Case{readBody<BodyT>(response, body, bytes, configuration)});
    } else {
        // The headers are read before the body, as they arrived.
        Headers headers = readResponseHeaders<Headers>(response.headerFields);
        return std::make_shared<const Case>(
            Case{std::move(headers), readBody<BodyT>(response, body, bytes, configuration)});
    }
}

struct CaseReader {
    int status;
    std::shared_ptr<const void> (*read)(const platform::http::Response& response,
                                        const std::optional<platform::http::Body>& body,
                                        const std::optional<QByteArray>& bytes,
                                        const ClientConfiguration& configuration);
};

template <typename... Cases>
inline constexpr std::array<CaseReader, sizeof...(Cases)> caseReaders{{{Cases::status, &readCase<Cases>}...}};

template <typename... Cases> constexpr std::span<const CaseReader> caseReadersOf(std::tuple<Cases...>*) {
    return caseReaders<Cases...>;
}

// The documented case of the response's status read by its reader, or else Undocumented with the
// response untouched.
ReadCase readOutputCase(const platform::http::Response& response,
                        const std::optional<platform::http::Body>& body,
                        const std::optional<QByteArray>& bytes, const ClientConfiguration& configuration,
                        std::span<const CaseReader> readers);

struct OutputFromReadCase {
    template <typename OutputT> static OutputT make(ReadCase read) { return OutputT(std::move(read)); }
};

} // namespace detail

// Whether the documented case of the status decodes its body from bytes, which are then read
// before decoding; a PDF is handed on unread, and an undocumented status keeps its body as is.
template <typename OutputT> bool readsBodyBytes(int status) {
    return detail::readsBytes(status, static_cast<typename OutputT::DocumentedCases*>(nullptr));
}

// An operation's response reader, synchronous once the body's bytes are read: the documented
// case of the status, its body decoded by the case's content type, or `Undocumented` with the
// response untouched. `bytes` are the body's when readsBodyBytes<OutputT>(status).
template <typename OutputT>
OutputT decodeResponse(const platform::http::Response& response,
                       const std::optional<platform::http::Body>& body,
                       const std::optional<QByteArray>& bytes, const ClientConfiguration& configuration) {
    return detail::OutputFromReadCase::make<OutputT>(detail::readOutputCase(
        response, body, bytes, configuration,
        detail::caseReadersOf(static_cast<typename OutputT::DocumentedCases*>(nullptr))));
}

} // namespace corvane::api
