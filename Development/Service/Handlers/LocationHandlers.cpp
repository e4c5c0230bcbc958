// The location catalogue, waking a location's servers, and the caller's exit address.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

Reply listLocations(AccountState& account, const Call&) {
    QList<Schemas::Location> list;
    for (const ServedLocation& served : account.locations)
        list.append(served.location);
    return ok<ListLocations>({list});
}

// A location whose servers start on demand is ready once warmed.
Reply warmLocation(AccountState& account, const Call& call) {
    ServedLocation* served = account.location(call.pathParameters.value(0));
    if (!served)
        throw notFound(QStringLiteral("The location"));
    served->location.capacityState = QStringLiteral("ready");
    return ok<WarmLocation>({served->location});
}

// Without traffic through a tunnel, the caller is never behind one.
Reply getExitIp(AccountState&, const Call&) {
    Schemas::ExitIp ip;
    ip.ip = QStringLiteral("127.0.0.1");
    ip.protected_ = false;
    return ok<GetExitIp>({ip});
}

} // namespace

void addLocationHandlers(HandlerTable& table) {
    table.on<ListLocations>(listLocations);
    table.on<WarmLocation>(warmLocation);
    table.on<GetExitIp>(getExitIp);
}

} // namespace corvane::development
