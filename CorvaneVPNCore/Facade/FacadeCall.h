#pragma once

#include "API/Operations/Client.h"
#include "HTTP/ClientError.h"

#include <memory>
#include <optional>
#include <type_traits>

namespace corvane {

// The one road of every facade call: the operation goes through the client (its middlewares and
// transport) and comes back as its output. A failure of the call is unwrapped to the error under
// the runtime's ClientError, so callers see the service's APIProblem, SessionError::signedOut,
// a transport or a decoding failure itself. The expected case is then taken from the output
// (`output.ok()` …), which fails with api::UnexpectedResponseError naming that case.
//
// The client is only used before the first suspension, so a client that goes away during the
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

// The shape of every facade call: a plain member builds the operation's input and returns this
// helper's task, which sends it and turns the output into the call's result with `convert` (a
// plain function of the output, which picks the expected case). The helper owns everything it
// uses, so the call needs nothing of the facade once it has started.
template <api::Operation Op, typename Convert>
QCoro::Task<std::invoke_result_t<Convert, const typename Op::Output&>>
call(std::shared_ptr<const Client> client, typename Op::Input input, Convert convert) {
    QCoro::Task<typename Op::Output> sending = perform<Op>(*client, std::move(input));
    const typename Op::Output output = co_await std::move(sending);
    co_return convert(output);
}

// A call whose one success is 204 and which returns nothing.
template <api::Operation Op> QCoro::Task<> sendForNoContent(Client client, typename Op::Input input) {
    QCoro::Task<typename Op::Output> sending = perform<Op>(client, std::move(input));
    const typename Op::Output output = co_await std::move(sending);
    output.noContent();
}

} // namespace corvane
