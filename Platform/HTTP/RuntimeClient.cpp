/*
 * Runs a request through the middlewares and then the transport as a recursion over one shared,
 * constant chain: runChain handles the step at its index, and the continuation it hands to a
 * middleware re-enters it one step further on. What a step throws is wrapped as a ClientError at
 * that step, and the steps around it rethrow a ClientError unchanged, so the cause names the place
 * where the failure arose. CallRecord::fail works one level above, filling in what the whole call
 * knows by then.
 */
#include "HTTP/RuntimeClient.h"

#include "HTTP/Chain.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace corvane::platform::http {

Middleware::~Middleware() = default;

QCoro::Task<ResponseAndBody> MiddlewareNext::operator()(Request request, std::optional<Body> body,
                                                        QUrl baseURL) const {
    // The chain pointer is copied into the coroutine's parameter, so the task keeps the chain
    // alive by itself. Nothing here is used up, so a middleware may call its continuation again,
    // and each run starts at the same index.
    return detail::runChain(m_chain, m_index, std::move(request), std::move(body), std::move(baseURL));
}

namespace detail {

void CallRecord::fail(std::exception_ptr failure) const {
    // The last two fields, cause and underlying error, stay empty here; the handlers below that
    // build a new error set them.
    const ClientError::Record record{operationID, input,        request, requestBody, baseURL,
                                     response,    responseBody, {},      {}};
    try {
        // Rethrowing is how the type behind an exception_ptr is found; each handler then throws
        // its own result, so this never returns.
        std::rethrow_exception(failure);
    } catch (const ClientError& error) {
        throw error.fillingMissing(record);
    } catch (const RuntimeError& error) {
        ClientError::Record wrapped = record;
        wrapped.causeDescription = error.causeDescription();
        wrapped.underlyingError = failure;
        throw ClientError(std::move(wrapped));
    } catch (...) {
        ClientError::Record wrapped = record;
        wrapped.causeDescription = QStringLiteral("Unknown");
        wrapped.underlyingError = failure;
        throw ClientError(std::move(wrapped));
    }
}

namespace {

// Wraps what a middleware or the transport threw; a ClientError (a nested call's) passes as is.
[[noreturn]] void failInChain(const CallRecord& call, const QString& cause, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ClientError&) {
        // With two middlewares, a transport failure is wrapped at index 2 and passes through here
        // at 1 and 0, still saying that the transport threw.
        throw;
    } catch (...) {
        throw ClientError({call.operationID,
                           call.input,
                           call.request,
                           call.requestBody,
                           call.baseURL,
                           {},
                           {},
                           cause,
                           failure});
    }
}

} // namespace

// Gives the class name without its namespaces. The search for the last scope starts before the
// first '<', so template arguments don't count: "a::Retry<b::C>" has '<' at 8 and its scope at 1,
// which leaves "Retry<b::C>".
QString middlewareTypeName(const Middleware& middleware) {
    const char* mangled = typeid(middleware).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // The demangler allocates with malloc, so its buffer is released with free, which accepts null
    // too; the name was copied above.
    std::free(demangled);
    const qsizetype templateStart = name.indexOf(QLatin1Char('<'));
    const qsizetype scope =
        name.lastIndexOf(QStringLiteral("::"), templateStart < 0 ? -1 : templateStart - 1);
    return scope < 0 ? name : name.mid(scope + 2);
}

QCoro::Task<ResponseAndBody> runChain(std::shared_ptr<const Chain> chain, qsizetype index, Request request,
                                      std::optional<Body> body, QUrl baseURL) {
    std::exception_ptr failure;
    std::optional<ResponseAndBody> result;
    // Past the last middleware comes the transport; with an empty list that is already so at index
    // 0.
    if (index >= chain->middlewares.size()) {
        try {
            result = co_await chain->transport->send(std::move(request), std::move(body), std::move(baseURL),
                                                     chain->call.operationID, chain->cancellation);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            failInChain(chain->call, QStringLiteral("Transport threw an error."), failure);
        co_return std::move(*result);
    }

    const std::shared_ptr<Middleware> middleware = chain->middlewares[index];
    MiddlewareNext next = Chain::next(chain, index + 1);
    try {
        result = co_await middleware->intercept(std::move(request), std::move(body), std::move(baseURL),
                                                chain->call.operationID, std::move(next));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        failInChain(
            chain->call,
            QStringLiteral("Middleware of type '%1' threw an error.").arg(middlewareTypeName(*middleware)),
            failure);
    co_return std::move(*result);
}

QCoro::Task<ResponseAndBody> runMiddlewares(RuntimeClient client, CallRecord call,
                                            CancellationToken cancellation) {
    // Both optionals must be set, as send() does before it calls this. The copies are taken before
    // the record moves into the chain, which keeps its own for failure reports.
    Request request = *call.request;
    std::optional<Body> body = call.requestBody;
    QUrl baseURL = *call.baseURL;
    auto chain = std::make_shared<const Chain>(
        Chain{client.middlewares, client.transport, std::move(cancellation), std::move(call)});
    return runChain(std::move(chain), 0, std::move(request), std::move(body), std::move(baseURL));
}

} // namespace detail

} // namespace corvane::platform::http
