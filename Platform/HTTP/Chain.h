#pragma once

#include "HTTP/Middleware.h"
#include "HTTP/RuntimeClient.h"

namespace corvane::platform::http::detail {

// One call's way through the middlewares to the transport.
struct Chain {
    QList<std::shared_ptr<Middleware>> middlewares;
    std::shared_ptr<Transport> transport;
    CancellationToken cancellation;
    CallRecord call;

    static MiddlewareNext next(std::shared_ptr<const Chain> chain, qsizetype index) {
        return MiddlewareNext(std::move(chain), index);
    }
};

// Runs the middleware at `index`, or the transport after the last one.
QCoro::Task<ResponseAndBody> runChain(std::shared_ptr<const Chain> chain, qsizetype index, Request request,
                                      std::optional<Body> body, QUrl baseURL);

// The type name of a middleware as written in its declaration, without namespaces.
QString middlewareTypeName(const Middleware& middleware);

} // namespace corvane::platform::http::detail
