/*
 * Describes HTTP operations purely as types: a compile-time id, the content types accepted, an
 * Input aggregate holding what is sent, and an Output naming the documented answers. All four
 * templates carry accept headers in Input and differ in whether a path, a JSON body or both join
 * them. Nothing here sends a request.
 */
#pragma once

#include "API/Operations/PathParameters.h"
#include "API/Operations/ResponseCases.h"

namespace corvane::Operations {

// Most operations send nothing but their accept headers, a path and a JSON body, or some of
// these; they differ only in identifier and answers, so they share these declarations.
template <api::OperationID Id, typename Answers, typename ContentTypes = api::JsonContentTypes>
struct PlainOperation {
    static constexpr api::OperationID id = Id;
    using AcceptableContentType = ContentTypes;
    struct Input {
        // The header type follows ContentTypes, so an operation that passes
        // ProblemOnlyContentTypes gets a different type here from one that keeps the JSON default.
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = Answers;
};

template <api::OperationID Id, typename Payload, typename Answers,
          typename ContentTypes = api::JsonContentTypes>
struct JsonBodyOperation {
    static constexpr api::OperationID id = Id;
    using AcceptableContentType = ContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        // Held by value and not as an optional, so an operation of this shape cannot express a
        // request without a body.
        api::JsonRequestBody<Payload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = Answers;
};

template <api::OperationID Id, typename PathParameters, typename Answers,
          typename ContentTypes = api::JsonContentTypes>
struct PathOperation {
    static constexpr api::OperationID id = Id;
    using AcceptableContentType = ContentTypes;
    struct Input {
        using Path = PathParameters;
        // Path precedes headers, and aggregate initialisation depends on that order, with
        // designated initialisers too: {.path = ..., .headers = ...} compiles, the reverse does
        // not.
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = Answers;
};

template <api::OperationID Id, typename PathParameters, typename Payload, typename Answers,
          typename ContentTypes = api::JsonContentTypes>
struct PathJsonBodyOperation {
    static constexpr api::OperationID id = Id;
    using AcceptableContentType = ContentTypes;
    struct Input {
        using Path = PathParameters;
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Payload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = Answers;
};

} // namespace corvane::Operations
