#pragma once

#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/ContentType.h"
#include "API/Runtime/Operation.h"
#include "API/Runtime/URICoding.h"
#include "Coding/Json.h"
#include "HTTP/RuntimeClient.h"

#include <QStringList>

#include <tuple>

namespace corvane::api {

// Builds a request head and body step by step, in the order the wire rules give.
class RequestBuilder {
public:
    // The operation's method and its path template with the parameters' texts filled in.
    RequestBuilder(const OperationInfo& info, const QStringList& pathValues);

    // Appends "name=value" to the query, both percent-encoded.
    void addQueryItem(const QString& name, const QString& value);
    // Sets a header parameter to the percent-encoded value.
    void setHeaderParameter(const QString& name, const QString& value);
    void setAccept(const QString& value);
    // Attaches the bytes with "Content-Type" and "Content-Length".
    void setJsonBody(QByteArray bytes);

    platform::http::RequestAndBody finish() &&;

private:
    platform::http::Request m_request;
    std::optional<platform::http::Body> m_body;
    bool m_hasQuery = false;
};

namespace detail {

template <std::size_t Count, typename Path> QStringList pathTexts(const Path& path) {
    static_assert(Count == 1 || Count == 2, "path parameters come one or two per operation");
    if constexpr (Count == 1) {
        const auto& [first] = path;
        return {uriText(first)};
    } else {
        const auto& [first, second] = path;
        return {uriText(first), uriText(second)};
    }
}

template <typename T> void addQueryValue(RequestBuilder& builder, const char* name, const T& value) {
    if constexpr (coding::IsOptional<T>::value) {
        if (value)
            builder.addQueryItem(QString::fromLatin1(name), uriText(*value));
    } else {
        builder.addQueryItem(QString::fromLatin1(name), uriText(value));
    }
}

template <typename Query> void addQuery(RequestBuilder& builder, const Query& query) {
    coding::applyFields(
        [&](const auto&... fields) { (addQueryValue(builder, fields.key, query.*(fields.member)), ...); },
        Query::parameters());
}

template <typename Body> QByteArray encodeBody(const Body& body, const ClientConfiguration& configuration) {
    return coding::serializeJson(coding::encodeJson(body.json, configuration.coding),
                                 coding::requestBodyLayout);
}

} // namespace detail

// An operation's request builder: method and path from the operation table, then query items,
// header parameters, "Accept" and the JSON body, by the client's coders.
template <Operation Op>
platform::http::RequestAndBody serializeRequest(const typename Op::Input& input,
                                                const ClientConfiguration& configuration) {
    constexpr const OperationInfo& info = operationInfo(Op::id);
    constexpr std::size_t pathCount = info.pathParameterCount();
    static_assert(
        requires(const typename Op::Input& i) { i.path; } == (pathCount > 0),
        "Input.Path holds the template's parameters");

    QStringList pathValues;
    if constexpr (pathCount > 0)
        pathValues = detail::pathTexts<pathCount>(input.path);
    RequestBuilder builder(info, pathValues);
    if constexpr (requires { input.query; })
        detail::addQuery(builder, input.query);
    if constexpr (requires { input.headers.idempotencyKey; })
        if (input.headers.idempotencyKey)
            builder.setHeaderParameter(QStringLiteral("Idempotency-Key"), *input.headers.idempotencyKey);
    builder.setAccept(acceptHeaderValue(input.headers.accept));
    if constexpr (requires { input.body; }) {
        if constexpr (coding::IsOptional<std::remove_cvref_t<decltype(input.body)>>::value) {
            if (input.body)
                builder.setJsonBody(detail::encodeBody(*input.body, configuration));
        } else {
            builder.setJsonBody(detail::encodeBody(input.body, configuration));
        }
    }
    return std::move(builder).finish();
}

} // namespace corvane::api
