/*
 * Leases and releases dedicated IPs by filling one operation's input and passing it with the
 * facade's client to a shared call helper. A lease comes back converted to a domain value, while a
 * release yields nothing but completion.
 */
#include "API/Operations/DedicatedIpOperations.h"
#include "Facade/Conversion/DedicatedIPConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

namespace corvane {

namespace Schemas = Components::Schemas;

QCoro::Task<DedicatedIP> CorvaneVPNAPI::leaseDedicatedIp(QString locationCode, bool residential) const {
    using Kind = Schemas::LeaseDedicatedIpPayload::KindPayload;
    Operations::LeaseDedicatedIp::Input input;
    input.body.json.locationCode = std::move(locationCode);
    // This overload names a kind either way, residential for true and extra for false, while the
    // one-argument overload leaves the field untouched.
    input.body.json.kind = residential ? Kind::residential : Kind::extra;
    return call<Operations::LeaseDedicatedIp>(
        m_client, std::move(input), [](const Operations::LeaseDedicatedIp::Output& output) -> DedicatedIP {
            return convert::toDomain(output.created().body.json.data);
        });
}

QCoro::Task<> CorvaneVPNAPI::releaseDedicatedIp(QString ipId) const {
    Operations::ReleaseDedicatedIp::Input input;
    input.path.ipId = std::move(ipId);
    return sendForNoContent<Operations::ReleaseDedicatedIp>(*m_client, std::move(input));
}

} // namespace corvane
