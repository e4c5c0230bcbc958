// The account's dedicated and residential IPs.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

const Schemas::DedicatedIp& ipOf(const AccountState& account, const Call& call) {
    for (const Schemas::DedicatedIp& ip : account.dedicatedIps)
        if (ip.id == call.pathParameters.value(0))
            return ip;
    throw notFound(QStringLiteral("The dedicated IP"));
}

} // namespace

void addDedicatedIpHandlers(HandlerTable& table) {
    table.on<ListDedicatedIps>(
        [](AccountState& a, const Call&) { return ok<ListDedicatedIps>({a.dedicatedIps}); });
    table.on<GetDedicatedIp>([](AccountState& a, const Call& c) { return ok<GetDedicatedIp>({ipOf(a, c)}); });
}

} // namespace corvane::development
