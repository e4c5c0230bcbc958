#pragma once

#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/ContentType.h"
#include "API/Runtime/Output.h"
#include "HTTP/RuntimeClient.h"

#include <QCoroTask>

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

template <typename OutputT, typename Case>
QCoro::Task<OutputT> readDocumented(platform::http::Response response,
                                    std::optional<platform::http::Body> body,
                                    ClientConfiguration configuration) {
    if constexpr (std::is_same_v<typename Case::Body, NoContent>) {
        // Nothing to read; a body sent all the same is ignored.
        co_return OutputT(Case{});
    } else {
        using Headers = typename Case::Headers;
        using Body = typename Case::Body;
        Headers headers{};
        if constexpr (!std::is_same_v<Headers, NoHeaders>)
            headers = readResponseHeaders<Headers>(response.headerFields);
        checkContentType(response.headerFields, rawValue(Body::contentType));
        if (!body)
            throw platform::http::MissingResponseBodyError();
        std::optional<Body> content;
        if constexpr (std::is_same_v<Body, Pdf>) {
            content.emplace(Pdf{*body});
        } else {
            const QByteArray bytes = co_await body->collect();
            content.emplace(Body::decode(bytes, configuration.coding));
        }
        if constexpr (std::is_same_v<Headers, NoHeaders>)
            co_return OutputT(Case{std::move(*content)});
        else
            co_return OutputT(Case{std::move(headers), std::move(*content)});
    }
}

template <typename OutputT>
QCoro::Task<OutputT> readUndocumented(platform::http::Response response,
                                      std::optional<platform::http::Body> body) {
    co_return OutputT(Undocumented{response.status, std::move(response.headerFields), std::move(body)});
}

template <typename OutputT, typename... Cases>
QCoro::Task<OutputT> readOutput(const platform::http::Response& response,
                                const std::optional<platform::http::Body>& body,
                                const ClientConfiguration& configuration, std::tuple<Cases...>*) {
    std::optional<QCoro::Task<OutputT>> task;
    ((response.status == Cases::status
          ? (task.emplace(readDocumented<OutputT, Cases>(response, body, configuration)), true)
          : false) ||
     ...);
    if (task)
        return std::move(*task);
    return readUndocumented<OutputT>(response, body);
}

} // namespace detail

// An operation's response reader: the documented case of the status with its body read by the
// case's content type, or `Undocumented` with the response untouched.
template <typename OutputT>
QCoro::Task<OutputT> deserializeResponse(platform::http::Response response,
                                         std::optional<platform::http::Body> body,
                                         ClientConfiguration configuration) {
    return detail::readOutput<OutputT>(response, body, configuration,
                                       static_cast<typename OutputT::DocumentedCases*>(nullptr));
}

template <typename OutputT> struct ResponseDeserializer {
    ClientConfiguration configuration;
    QCoro::Task<OutputT> operator()(platform::http::Response response,
                                    std::optional<platform::http::Body> body) const {
        return deserializeResponse<OutputT>(std::move(response), std::move(body), configuration);
    }
};

} // namespace corvane::api
