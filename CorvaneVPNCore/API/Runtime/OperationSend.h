#pragma once

#include "API/Runtime/AsideDecoding.h"
#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/Operation.h"
#include "API/Runtime/RequestSerializer.h"
#include "API/Runtime/ResponseDeserializer.h"
#include "API/Runtime/ResponseLimits.h"
#include "HTTP/RuntimeClient.h"

#include <QCoroTask>

#include <exception>
#include <optional>

namespace corvane::api {

// One call as far as the wire goes: what was sent and received, and the response body's bytes
// when the documented case of its status decodes them.
struct Exchange {
    platform::http::detail::CallRecord call;
    std::optional<QByteArray> bytes;
};

// The part of every call that waits: the middlewares and the transport for the built request,
// then the body's bytes, at most `maxBytes`, when `readsBytes(status)`. Shared by all operations,
// so that each of them adds one small coroutine only. Every failure is thrown as the runtime's
// ClientError.
QCoro::Task<Exchange> exchange(platform::http::RuntimeClient client, platform::http::detail::CallRecord call,
                               platform::http::CancellationToken cancellation, bool (*readsBytes)(int status),
                               qint64 maxBytes);

// Runs one operation: its request built by the client's coders, the exchange, then its output
// read from the response (a long one on the decoding worker). Every failure becomes a ClientError whose
// underlying error is what a middleware or the transport threw, or else the failure itself.
template <Operation Op>
QCoro::Task<typename Op::Output> sendOperation(platform::http::RuntimeClient client,
                                               ClientConfiguration configuration, typename Op::Input input,
                                               platform::http::CancellationToken cancellation) {
    using Output = typename Op::Output;
    platform::http::detail::CallRecord call{rawValue(Op::id), std::any(input), {}, {}, {}, {}, {}};
    std::exception_ptr failure;
    try {
        platform::http::RequestAndBody built = serializeRequest<Op>(input, configuration);
        call.request = std::move(built.request);
        call.requestBody = std::move(built.body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        call.fail(failure);
    call.baseURL = client.serverURL;

    Exchange exchanged = co_await exchange(std::move(client), std::move(call), std::move(cancellation),
                                           &readsBodyBytes<Output>, maxResponseBytes(Op::id));

    std::optional<Output> output;
    if (exchanged.bytes && exchanged.bytes->size() >= asideDecodingBytes) {
        QCoro::Task<Output> decoding =
            decodeResponseAside<Output>(*exchanged.call.response, *exchanged.bytes, configuration);
        try {
            output.emplace(co_await std::move(decoding));
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        try {
            output.emplace(decodeResponse<Output>(*exchanged.call.response, exchanged.call.responseBody,
                                                  exchanged.bytes, configuration));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        exchanged.call.fail(failure);
    co_return std::move(*output);
}

} // namespace corvane::api
