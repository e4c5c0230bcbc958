#include "API/Runtime/OperationSend.h"

namespace corvane::api {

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

} // namespace corvane::api
