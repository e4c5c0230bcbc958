#pragma once

#include "HTTP/ClientError.h"
#include "HTTP/Middleware.h"
#include "HTTP/RuntimeErrors.h"
#include "HTTP/Transport.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>

#include <any>
#include <functional>
#include <memory>

namespace corvane::platform::http {

struct RequestAndBody {
    Request request;
    std::optional<Body> body;
};

// What runs every operation: the server URL that request paths are appended to, the transport,
// and the middlewares, the first of them the outermost.
struct RuntimeClient {
    QUrl serverURL;
    std::shared_ptr<Transport> transport;
    QList<std::shared_ptr<Middleware>> middlewares;
};

template <typename Input> using Serializer = std::function<RequestAndBody(const Input&)>;
template <typename Output>
using Deserializer = std::function<QCoro::Task<Output>(Response, std::optional<Body>)>;

namespace detail {

// The parts of one call known so far, from which its failure record is made.
struct CallRecord {
    QString operationID;
    std::any input;
    std::optional<Request> request;
    std::optional<Body> requestBody;
    std::optional<QUrl> baseURL;
    std::optional<Response> response;
    std::optional<Body> responseBody;

    // Throws the failure as a ClientError: one that already is passes on with its gaps filled.
    [[noreturn]] void fail(std::exception_ptr failure) const;
};

QCoro::Task<ResponseAndBody> runMiddlewares(RuntimeClient client, CallRecord call,
                                            CancellationToken cancellation);

} // namespace detail

// Runs one operation: the serializer, the middlewares in list order with the transport last,
// then the deserializer on what comes back. Every failure becomes a ClientError whose underlying
// error is what a middleware or the transport threw, or else the failure itself.
template <typename Input, typename Output>
QCoro::Task<Output> send(RuntimeClient client, Input input, QString operationID, Serializer<Input> serializer,
                         Deserializer<Output> deserializer, CancellationToken cancellation = {}) {
    detail::CallRecord call{operationID, std::any(input), {}, {}, {}, {}, {}};
    std::exception_ptr failure;

    std::optional<RequestAndBody> built;
    try {
        built = serializer(input);
    } catch (...) {
        call.fail(std::current_exception());
    }
    call.request = built->request;
    call.requestBody = built->body;
    call.baseURL = client.serverURL;

    std::optional<ResponseAndBody> received;
    try {
        received = co_await detail::runMiddlewares(client, call, cancellation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        call.fail(failure);
    call.response = received->response;
    call.responseBody = received->body;

    std::optional<Output> output;
    try {
        output = co_await deserializer(received->response, received->body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        call.fail(failure);
    co_return std::move(*output);
}

} // namespace corvane::platform::http
