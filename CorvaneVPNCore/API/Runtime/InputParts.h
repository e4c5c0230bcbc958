#pragma once

#include "API/Runtime/ContentType.h"

#include <QString>

#include <optional>

namespace corvane::api {

// `Input.Headers` of an operation without header parameters.
template <typename ContentType> struct AcceptHeaders {
    AcceptList<ContentType> accept = defaultAccept<ContentType>();

    friend bool operator==(const AcceptHeaders&, const AcceptHeaders&) = default;
};

// `Input.Headers` of an operation that takes an idempotency key, sent as "Idempotency-Key".
template <typename ContentType> struct IdempotentHeaders {
    std::optional<QString> idempotencyKey;
    AcceptList<ContentType> accept = defaultAccept<ContentType>();

    friend bool operator==(const IdempotentHeaders&, const IdempotentHeaders&) = default;
};

// `Input.Body`: the request schema, sent as JSON.
template <typename Schema> struct JsonRequestBody {
    Schema json;

    friend bool operator==(const JsonRequestBody&, const JsonRequestBody&) = default;
};

} // namespace corvane::api
