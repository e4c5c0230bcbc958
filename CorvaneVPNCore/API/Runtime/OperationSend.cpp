#include "API/Runtime/OperationSend.h"

#include <exception>
#include <functional>

namespace corvane::api {

namespace {

// One call as far as the wire goes: what was sent and received, and the response body's bytes
// when the documented case of its status decodes them.
struct Exchange {
    platform::http::detail::CallRecord call;
    std::optional<QByteArray> bytes;
};

// The part of every call that waits: the middlewares and the transport for the built request,
// then the body's bytes, at most `maxBytes`, when `readsBytes(status)`.
QCoro::Task<Exchange> exchange(platform::http::RuntimeClient client, platform::http::detail::CallRecord call,
                               platform::http::CancellationToken cancellation, bool (*readsBytes)(int status),
                               qint64 maxBytes) {
    std::exception_ptr failure;
    std::optional<platform::http::ResponseAndBody> received;
    try {
        received = co_await platform::http::detail::runMiddlewares(client, call, cancellation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        call.fail(failure);
    call.response = received->response;
    call.responseBody = received->body;

    std::optional<QByteArray> bytes;
    if (received->body && readsBytes(received->response.status)) {
        try {
            bytes = co_await received->body->collect(maxBytes);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            call.fail(failure);
    }
    co_return Exchange{std::move(call), std::move(bytes)};
}

} // namespace

QCoro::Task<> sendCall(platform::http::RuntimeClient client, ClientConfiguration configuration,
                       std::any input, OperationCoders coders, std::shared_ptr<void> output,
                       platform::http::CancellationToken cancellation) {
    platform::http::detail::CallRecord call{rawValue(coders.id), std::move(input), {}, {}, {}, {}, {}};
    std::exception_ptr failure;
    try {
        platform::http::RequestAndBody built = coders.serialize(call.input, configuration);
        call.request = std::move(built.request);
        call.requestBody = std::move(built.body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        call.fail(failure);
    call.baseURL = client.serverURL;

    Exchange exchanged = co_await exchange(std::move(client), std::move(call), std::move(cancellation),
                                           coders.readsBytes, maxResponseBytes(coders.id));

    if (exchanged.bytes && exchanged.bytes->size() >= asideDecodingBytes) {
        // The job reads copies only; the output it fills is shared with it.
        std::function<void()> job = [decode = coders.decode, output, response = *exchanged.call.response,
                                     bytes = exchanged.bytes, configuration] {
            decode(output.get(), response, std::nullopt, bytes, configuration);
        };
        QCoro::Task<> decoding = decodingWorker().run(std::move(job));
        try {
            co_await std::move(decoding);
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        try {
            coders.decode(output.get(), *exchanged.call.response, exchanged.call.responseBody,
                          exchanged.bytes, configuration);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        exchanged.call.fail(failure);
}

} // namespace corvane::api
