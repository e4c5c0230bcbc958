#pragma once

#include "API/Operations/APIProtocol.h"
#include "API/Runtime/ClientConfiguration.h"
#include "API/Runtime/Operation.h"
#include "API/Runtime/RequestSerializer.h"
#include "API/Runtime/ResponseDeserializer.h"
#include "HTTP/RuntimeClient.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace corvane {

// The generated client of the service API. It does nothing itself: each operation goes to the
// runtime's send with its identifier, request builder and response reader, bound to the client's
// coders. It never changes after it is made and serves any number of calls at once.
class Client : public APIProtocol {
public:
    Client(QUrl serverURL, api::ClientConfiguration configuration,
           std::shared_ptr<platform::http::Transport> transport,
           QList<std::shared_ptr<platform::http::Middleware>> middlewares);

    const platform::http::RuntimeClient& client() const { return m_client; }
    const api::ClientConfiguration& configuration() const { return m_configuration; }

    // The dispatch of one operation; its result is the reader's output, its failure the
    // runtime's ClientError.
    template <api::Operation Op>
    QCoro::Task<typename Op::Output> send(typename Op::Input input,
                                          platform::http::CancellationToken cancellation = {}) const {
        return platform::http::send<typename Op::Input, typename Op::Output>(
            m_client, std::move(input), rawValue(Op::id), api::RequestSerializer<Op>{m_configuration},
            api::ResponseDeserializer<typename Op::Output>{m_configuration}, std::move(cancellation));
    }

#define CORVANE_API_DISPATCH(method, Type)                                                                   \
    QCoro::Task<Operations::Type::Output> method(                                                            \
        Operations::Type::Input input, platform::http::CancellationToken cancellation = {}) const override { \
        return send<Operations::Type>(std::move(input), std::move(cancellation));                            \
    }
    CORVANE_API_OPERATIONS(CORVANE_API_DISPATCH)
#undef CORVANE_API_DISPATCH

private:
    platform::http::RuntimeClient m_client;
    api::ClientConfiguration m_configuration;
};

} // namespace corvane
