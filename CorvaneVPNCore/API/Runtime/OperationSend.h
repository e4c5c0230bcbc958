#pragma once

#include "API/Runtime/AsideDecoding.h"
#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/Operation.h"
#include "API/Runtime/RequestSerializer.h"
#include "API/Runtime/ResponseDeserializer.h"
#include "API/Runtime/ResponseLimits.h"
#include "HTTP/RuntimeClient.h"

#include <QCoroTask>

#include <any>
#include <memory>
#include <optional>

namespace corvane::api {

// What differs between operations, as plain functions of each operation's types: one coroutine
// (sendCall) runs every operation through them, so that an operation adds a few small functions
// and one trivial coroutine to the build rather than a whole send of its own.
struct OperationCoders {
    OperationID id;
    // The request for `input`, which holds the operation's Input.
    platform::http::RequestAndBody (*serialize)(const std::any& input,
                                                const ClientConfiguration& configuration);
    // Whether the documented case of the status decodes its body from bytes.
    bool (*readsBytes)(int status);
    // The response read into `output`, an empty std::optional of the operation's Output.
    void (*decode)(void* output, const platform::http::Response& response,
                   const std::optional<platform::http::Body>& body, const std::optional<QByteArray>& bytes,
                   const ClientConfiguration& configuration);
};

namespace detail {

template <Operation Op>
platform::http::RequestAndBody serializeInput(const std::any& input,
                                              const ClientConfiguration& configuration) {
    return serializeRequest<Op>(*std::any_cast<typename Op::Input>(&input), configuration);
}

template <typename OutputT>
void decodeInto(void* output, const platform::http::Response& response,
                const std::optional<platform::http::Body>& body, const std::optional<QByteArray>& bytes,
                const ClientConfiguration& configuration) {
    static_cast<std::optional<OutputT>*>(output)->emplace(
        decodeResponse<OutputT>(response, body, bytes, configuration));
}

template <Operation Op>
inline constexpr OperationCoders codersOf{Op::id, &serializeInput<Op>, &readsBodyBytes<typename Op::Output>,
                                          &decodeInto<typename Op::Output>};

} // namespace detail

// Runs one operation: its request built by `coders`, the middlewares and the transport, then its
// output read from the response (a long one on the decoding worker) into `output`, which the
// worker keeps alive should the caller go meanwhile. Every failure is thrown as a ClientError whose
// underlying error is what a middleware or the transport threw, or else the failure itself.
QCoro::Task<> sendCall(platform::http::RuntimeClient client, ClientConfiguration configuration,
                       std::any input, OperationCoders coders, std::shared_ptr<void> output,
                       platform::http::CancellationToken cancellation);

template <Operation Op>
QCoro::Task<typename Op::Output> sendOperation(platform::http::RuntimeClient client,
                                               ClientConfiguration configuration, typename Op::Input input,
                                               platform::http::CancellationToken cancellation) {
    auto output = std::make_shared<std::optional<typename Op::Output>>();
    QCoro::Task<> sending = sendCall(std::move(client), std::move(configuration), std::any(std::move(input)),
                                     detail::codersOf<Op>, output, std::move(cancellation));
    co_await std::move(sending);
    co_return std::move(**output);
}

} // namespace corvane::api
