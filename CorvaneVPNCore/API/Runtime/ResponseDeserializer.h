#pragma once

#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/ContentType.h"
#include "API/Runtime/Output.h"
#include "HTTP/RuntimeClient.h"

#include <tuple>

namespace corvane::api {

namespace detail {

// A declared response header: every field of that name, joined by ", " in order of arrival, then
// percent-decoded; absent when there is none. Throws coding::DecodingError on a bad escape.
std::optional<QString> readResponseHeader(const platform::http::HeaderFields& fields, const QString& name);

template <typename Headers> Headers readResponseHeaders(const platform::http::HeaderFields& fields) {
    Headers headers{};
    std::apply(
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

template <typename OutputT, typename Case>
OutputT decodeDocumented(const platform::http::Response& response,
                         const std::optional<platform::http::Body>& body,
                         const std::optional<QByteArray>& bytes, const ClientConfiguration& configuration) {
    if constexpr (std::is_same_v<typename Case::Body, NoContent>) {
        // Nothing to read; a body sent all the same is ignored.
        return OutputT(Case{});
    } else {
        using Headers = typename Case::Headers;
        using Body = typename Case::Body;
        Headers headers{};
        if constexpr (!std::is_same_v<Headers, NoHeaders>)
            headers = readResponseHeaders<Headers>(response.headerFields);
        std::optional<Body> content;
        if constexpr (std::is_same_v<Body, Pdf>) {
            if (!body)
                throw platform::http::MissingResponseBodyError();
            checkContentType(response.headerFields, rawValue(Body::contentType));
            content.emplace(Pdf{*body});
        } else {
            // The network hands over a body for every response, so an empty one is a missing one,
            // whatever type an empty answer claims (servers drop or default it).
            if (!bytes || bytes->isEmpty())
                throw platform::http::MissingResponseBodyError();
            checkContentType(response.headerFields, rawValue(Body::contentType));
            content.emplace(Body::decode(*bytes, configuration.coding));
        }
        if constexpr (std::is_same_v<Headers, NoHeaders>)
            return OutputT(Case{std::move(*content)});
        else
            return OutputT(Case{std::move(headers), std::move(*content)});
    }
}

template <typename OutputT, typename... Cases>
OutputT decodeOutput(const platform::http::Response& response,
                     const std::optional<platform::http::Body>& body, const std::optional<QByteArray>& bytes,
                     const ClientConfiguration& configuration, std::tuple<Cases...>*) {
    std::optional<OutputT> output;
    ((response.status == Cases::status
          ? (output.emplace(decodeDocumented<OutputT, Cases>(response, body, bytes, configuration)), true)
          : false) ||
     ...);
    if (output)
        return std::move(*output);
    return OutputT(Undocumented{response.status, response.headerFields, body});
}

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
    return detail::decodeOutput<OutputT>(response, body, bytes, configuration,
                                         static_cast<typename OutputT::DocumentedCases*>(nullptr));
}

} // namespace corvane::api
