#pragma once

#include "HTTP/Transport.h"

#include <QCoroTask>

#include <memory>

namespace corvane::platform::http {

namespace detail {
struct Chain;
}

// The rest of the chain after a middleware: the next middleware, or the transport.
class MiddlewareNext {
public:
    QCoro::Task<ResponseAndBody> operator()(Request request, std::optional<Body> body, QUrl baseURL) const;

private:
    friend struct detail::Chain;
    MiddlewareNext(std::shared_ptr<const detail::Chain> chain, qsizetype index)
        : m_chain(std::move(chain)), m_index(index) {}

    std::shared_ptr<const detail::Chain> m_chain;
    qsizetype m_index;
};

// Sits between the operations and the transport: sees every request with its body, the base
// URL and the operation identifier, passes it on through `next` (changed, more than once, or not
// at all) and returns a response, or fails.
class Middleware {
public:
    virtual ~Middleware();
    virtual QCoro::Task<ResponseAndBody> intercept(Request request, std::optional<Body> body, QUrl baseURL,
                                                   QString operationID, MiddlewareNext next) = 0;
};

} // namespace corvane::platform::http
