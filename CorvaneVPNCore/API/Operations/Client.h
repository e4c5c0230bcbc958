#pragma once

#include "API/Operations/APIProtocol.h"
#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/Operation.h"
#include "API/Runtime/OperationSend.h"
#include "HTTP/RuntimeClient.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace corvane {

// The generated client of the service API. It does nothing itself: each operation goes to the
// runtime's send with the client's coders. It never changes after it is made and serves any
// number of calls at once.
class Client : public APIProtocol {
public:
    Client(QUrl serverURL, api::ClientConfiguration configuration,
           std::shared_ptr<platform::http::Transport> transport,
           QList<std::shared_ptr<platform::http::Middleware>> middlewares);

    const platform::http::RuntimeClient& client() const { return m_client; }
    const api::ClientConfiguration& configuration() const { return m_configuration; }

    // The dispatch of one operation; its result is the reader's output, its failure the
    // runtime's ClientError. The call holds copies of what it needs: the client may go away
    // while it runs.
    template <api::Operation Op>
    QCoro::Task<typename Op::Output> send(typename Op::Input input,
                                          platform::http::CancellationToken cancellation = {}) const {
        return api::sendOperation<Op>(m_client, m_configuration, std::move(input), std::move(cancellation));
    }

    // Declared here and defined a few groups per source file (ClientDispatch.h): each dispatch
    // instantiates the operation's coroutine and decoders, too much for every includer.
#define CORVANE_API_DISPATCH(method, Type)                                                                   \
    QCoro::Task<Operations::Type::Output> method(                                                            \
        Operations::Type::Input input, platform::http::CancellationToken cancellation = {}) const override;
    CORVANE_API_OPERATIONS(CORVANE_API_DISPATCH)
#undef CORVANE_API_DISPATCH

private:
    platform::http::RuntimeClient m_client;
    api::ClientConfiguration m_configuration;
};

// Each operation's call, with its coroutine and readers, is compiled once, in the Client*.cpp
// files (ClientDispatch.h); an includer that sends an operation only calls it.
#define CORVANE_API_SEND_INSTANTIATION(method, Type)                                                         \
    template QCoro::Task<Operations::Type::Output> api::sendOperation<Operations::Type>(                     \
        platform::http::RuntimeClient, api::ClientConfiguration, Operations::Type::Input,                    \
        platform::http::CancellationToken);
#define CORVANE_API_EXTERN_SEND(method, Type) extern CORVANE_API_SEND_INSTANTIATION(method, Type)
CORVANE_API_OPERATIONS(CORVANE_API_EXTERN_SEND)
#undef CORVANE_API_EXTERN_SEND

} // namespace corvane
