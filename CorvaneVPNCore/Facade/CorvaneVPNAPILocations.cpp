/*
 * Lists and warms server locations, handles dedicated IPs with their shared fallback, and asks the
 * service which exit IP it sees. Ordinary requests use the facade's client, and three dedicated IP
 * operations share one template because they differ just in the operation type. The exit check
 * stands apart: it builds its own client and transport for a single request, sharing the base URL
 * and session with the facade.
 */
#include "API/Operations/DedicatedIpOperations.h"
#include "API/Operations/LocationOperations.h"
#include "Facade/Conversion/DedicatedIPConversion.h"
#include "Facade/Conversion/ListConversion.h"
#include "Facade/Conversion/LocationConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"
#include "Facade/Middlewares/AuthMiddleware.h"
#include "Facade/Middlewares/ProblemMiddleware.h"
#include "HTTP/NetworkTransport.h"

namespace corvane {

namespace Schemas = Components::Schemas;

namespace {

// Works for an operation whose input has path.ipId and whose ok answer holds a dedicated IP;
// another shape fails to compile. The id is taken by value because the callers return the task
// without waiting for it.
template <typename Op> QCoro::Task<DedicatedIP> sendForDedicatedIp(Client client, QString ipId) {
    typename Op::Input input;
    input.path.ipId = std::move(ipId);
    QCoro::Task<typename Op::Output> sending = perform<Op>(client, input);
    const typename Op::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<ExitIP> checkExitIp(QUrl baseURL, std::shared_ptr<SessionStore> session) {
    // A client of its own on a fresh transport, so the check never rides on a connection of the
    // facade; without the idempotency middleware. Dropping the last reference to the transport
    // at the end aborts whatever is still outstanding on it.
    std::shared_ptr<platform::http::NetworkTransport> transport = CorvaneVPNAPI::makeURLSession();
    // The auth middleware receives the facade's own session store, so this separate client shares
    // the session state instead of starting without one. A middleware added to the facade's client
    // does not apply here unless it is listed too.
    const Client client(std::move(baseURL), api::ClientConfiguration{}, transport,
                        {std::make_shared<ProblemMiddleware>(), std::make_shared<AuthMiddleware>(session)});
    QCoro::Task<Operations::GetExitIp::Output> sending = perform<Operations::GetExitIp>(client, {});
    const Operations::GetExitIp::Output output = co_await std::move(sending);
    const Schemas::ExitIp& exit = output.ok().body.json.data;
    // The trailing underscore is needed because protected is a C++ keyword. The fields are copied
    // into the result before the local client and transport go away.
    co_return ExitIP{exit.ip, exit.countryCode, exit.city, exit.locationCode, exit.protected_};
}

} // namespace

QCoro::Task<QList<Location>> CorvaneVPNAPI::listLocations() const {
    return call<Operations::ListLocations>(
        m_client, {}, [](const Operations::ListLocations::Output& output) -> QList<Location> {
            return convert::toDomainList(output.ok().body.json.data);
        });
}

QCoro::Task<Location> CorvaneVPNAPI::warmLocation(QString code) const {
    Operations::WarmLocation::Input input;
    input.path.code = std::move(code);
    return call<Operations::WarmLocation>(m_client, std::move(input),
                                          [](const Operations::WarmLocation::Output& output) -> Location {
                                              // Warming is read from the accepted answer, so the
                                              // returned location shows its state at that moment,
                                              // and the work may still be going on.
                                              return convert::toDomain(output.accepted().body.json.data);
                                          });
}

QCoro::Task<DedicatedIP> CorvaneVPNAPI::leaseDedicatedIp(QString locationCode) const {
    Operations::LeaseDedicatedIp::Input input;
    // The kind is left as the payload was constructed; use the overload with the residential flag
    // to choose one.
    input.body.json.locationCode = std::move(locationCode);
    return call<Operations::LeaseDedicatedIp>(
        m_client, std::move(input), [](const Operations::LeaseDedicatedIp::Output& output) -> DedicatedIP {
            return convert::toDomain(output.created().body.json.data);
        });
}

QCoro::Task<QList<DedicatedIP>> CorvaneVPNAPI::listDedicatedIps() const {
    return call<Operations::ListDedicatedIps>(
        m_client, {}, [](const Operations::ListDedicatedIps::Output& output) -> QList<DedicatedIP> {
            return convert::toDomainList(output.ok().body.json.data);
        });
}

QCoro::Task<DedicatedIP> CorvaneVPNAPI::getDedicatedIp(QString ipId) const {
    return sendForDedicatedIp<Operations::GetDedicatedIp>(*m_client, std::move(ipId));
}

QCoro::Task<DedicatedIP> CorvaneVPNAPI::useSharedFallback(QString ipId) const {
    // The answer carries the dedicated IP after the switch, so callers can replace their copy
    // without a further getDedicatedIp call.
    return sendForDedicatedIp<Operations::UseSharedFallback>(*m_client, std::move(ipId));
}

QCoro::Task<DedicatedIP> CorvaneVPNAPI::leaveSharedFallback(QString ipId) const {
    return sendForDedicatedIp<Operations::LeaveSharedFallback>(*m_client, std::move(ipId));
}

QCoro::Task<ExitIP> CorvaneVPNAPI::getExitIp() const {
    // Passes the URL and the shared session pointer by value, so the check holds what it needs
    // even if the facade is destroyed while it runs.
    return checkExitIp(m_baseURL, m_session);
}

} // namespace corvane
