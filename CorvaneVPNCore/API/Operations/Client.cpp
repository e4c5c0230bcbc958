/*
 * Holds the protocol's out-of-line destructor and the client's constructor, which moves its
 * arguments into the two members that each send reads.
 */
#include "API/Operations/Client.h"

namespace corvane {

APIProtocol::~APIProtocol() = default;

Client::Client(QUrl serverURL, api::ClientConfiguration configuration,
               std::shared_ptr<platform::http::Transport> transport,
               QList<std::shared_ptr<platform::http::Middleware>> middlewares)
    : m_client{std::move(serverURL), std::move(transport), std::move(middlewares)},
      m_configuration(std::move(configuration)) {}

} // namespace corvane
