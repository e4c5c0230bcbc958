#pragma once

#include "API/Operations/Client.h"
#include "HTTP/ClientError.h"

#include <optional>

namespace corvane {

// The one road of every facade call: the operation goes through the client (its middlewares and
// transport) and comes back as its output. A failure of the call is unwrapped to the error under
// the runtime's ClientError, so callers see the service's APIProblem, SessionError::signedOut,
// a transport or a decoding failure itself. The expected case is then taken from the output
// (`output.ok()` …), which fails with api::UnexpectedResponseError naming that case.
//
// The client is only used before the first suspension, so a facade that goes away during the
// call takes nothing with it.
template <api::Operation Op>
QCoro::Task<typename Op::Output> perform(const Client& client, typename Op::Input input) {
    QCoro::Task<typename Op::Output> sending = client.send<Op>(std::move(input));
    std::optional<typename Op::Output> output;
    try {
        output.emplace(co_await std::move(sending));
    } catch (const platform::http::ClientError& error) {
        error.rethrowUnderlyingError();
    }
    co_return std::move(*output);
}

// A call whose one success is 204 and which returns nothing.
template <api::Operation Op> QCoro::Task<> sendForNoContent(Client client, typename Op::Input input) {
    QCoro::Task<typename Op::Output> sending = perform<Op>(client, std::move(input));
    const typename Op::Output output = co_await std::move(sending);
    output.noContent();
}

} // namespace corvane
