// The account's dedicated and residential IPs: leasing and releasing one, who of a team may use it,
// and moving a residential IP to the shared fallback and back.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;
using LeaseKind = Schemas::LeaseDedicatedIpPayload::KindPayload;

// These handlers work directly on account.dedicatedIps: leasing appends a record, releasing
// removes one, and the access and fallback handlers edit one in place. They reach a record through
// a lookup that takes the id from the first path parameter and returns a reference into the list,
// or throws not found when no id matches. That reference holds only until the list changes.
// Refusals are thrown as a Problem before anything is written, so a refused call leaves the
// account as it was.
Schemas::DedicatedIp& ipOf(AccountState& account, const Call& call) {
    for (Schemas::DedicatedIp& ip : account.dedicatedIps)
        if (ip.id == call.pathParameters.value(0))
            return ip;
    throw notFound(QStringLiteral("The dedicated IP"));
}

// The first entry with the code wins, in the currency's minor units. A code missing from the
// add-on list yields 0 rather than an error.
qint64 addonPrice(const AccountState& account, Schemas::AddonPrice::CodePayload code) {
    for (const Schemas::AddonPrice& addon : account.addons)
        if (addon.code == code)
            return addon.amountMinor;
    return 0;
}

// Every check runs before an id is drawn or the list is touched. Their order decides which error a
// caller sees when several apply: location, plan, included address, then team.
Reply leaseDedicatedIp(AccountState& account, const Call& call) {
    const auto body = payload<LeaseDedicatedIp>(call);
    if (!account.location(body.locationCode))
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("There is no such location."));
    if (!account.subscription || account.subscription->status != QLatin1String("active"))
        throw Problem(402, QStringLiteral("plan_expired"),
                      QStringLiteral("A dedicated IP needs an active plan."));
    // Without a kind, it is the address the plan comes with.
    const LeaseKind kind = body.kind.value_or(LeaseKind::included);
    const bool residential = kind == LeaseKind::residential;
    // The whole list is searched, whoever owns the address, so an included IP leased for a team
    // also uses up the plan's one. Releasing it makes the included kind available again.
    const bool hasIncluded = std::any_of(account.dedicatedIps.cbegin(), account.dedicatedIps.cend(),
                                         [](const Schemas::DedicatedIp& ip) { return ip.included; });
    if (kind == LeaseKind::included && hasIncluded)
        throw Problem(409, QStringLiteral("conflict"),
                      QStringLiteral("The plan's dedicated IP is already taken."));
    // The members map is keyed by team id, so having an entry is what counts here, even if its
    // list is empty.
    if (body.teamId && !account.members.contains(*body.teamId))
        throw Problem(403, QStringLiteral("forbidden"),
                      QStringLiteral("That team is not yours to lease for."));

    Schemas::DedicatedIp ip;
    ip.address = QStringLiteral("203.0.113.%1").arg(30 + account.nextId % 200);
    ip.canManage = true;
    ip.currency = QStringLiteral("USD");
    ip.healthScore = 100;
    ip.id = account.newId(QStringLiteral("ip"));
    ip.included = kind == LeaseKind::included;
    // The included kind is also recorded as datacenter; the included flag is what sets it apart.
    ip.kind = residential ? QStringLiteral("residential") : QStringLiteral("datacenter");
    ip.leasedAt = account.now();
    ip.locationCode = body.locationCode;
    // An included address costs nothing, so its price is never looked up. Otherwise residential
    // takes its own add-on price and the remaining kinds take the extra IP price.
    ip.monthlyAmountMinor =
        ip.included ? 0
                    : addonPrice(account, residential ? Schemas::AddonPrice::CodePayload::residentialIp
                                                      : Schemas::AddonPrice::CodePayload::extraIp);
    if (body.teamId) {
        // Permission was checked against the members map, but the name lives in the separate teams
        // list. The pointer stays null when that list has no such team, and the owner's name is
        // then empty.
        const Schemas::Team* owner = nullptr;
        for (const Schemas::Team& t : account.teams)
            if (t.id == *body.teamId)
                owner = &t;
        ip.owner = {*body.teamId, Schemas::DedicatedIpOwner::KindPayload::team,
                    owner ? owner->name : QString()};
    } else {
        ip.owner = {account.user.id, Schemas::DedicatedIpOwner::KindPayload::user, account.user.name};
    }
    ip.status = QStringLiteral("active");
    ip.udp = true;
    ip.upstreamState = QStringLiteral("up");
    // The provider and usage are filled in for residential addresses only; on others they keep
    // their defaults. The date in the usage is one calendar month ahead, and Qt shortens the day
    // where needed, so 31 January leads to the last day of February.
    if (residential) {
        ip.isp = QStringLiteral("Example Broadband");
        ip.usage = Schemas::ResidentialUsage{10'000'000'000, account.now().addMonths(1), true, 0};
    }
    account.dedicatedIps.append(ip);
    return ok<LeaseDedicatedIp>({ip});
}

Reply releaseDedicatedIp(AccountState& account, const Call& call) {
    const Schemas::DedicatedIp& ip = ipOf(account, call);
    if (!ip.canManage)
        throw Problem(403, QStringLiteral("forbidden"),
                      QStringLiteral("Only the IP's owner can release it."));
    // The id and address are copied because ip refers into the list that removeIf rearranges.
    // Comparing against ip.id during the removal could read a different record's id halfway
    // through.
    const QString id = ip.id;
    const QString address = ip.address;
    // Devices that went out through it go out through their location's shared address from now on.
    for (Schemas::Device& device : account.devices)
        if (device.usesDedicatedIp && device.exitIp == address)
            device.usesDedicatedIp = false;
    account.dedicatedIps.removeIf([&](const Schemas::DedicatedIp& i) { return i.id == id; });
    return done<ReleaseDedicatedIp>();
}

// The request's list replaces the previous members entirely, so an empty list takes access away
// from everyone.
Reply updateDedicatedIpAccess(AccountState& account, const Call& call) {
    const auto body = payload<UpdateDedicatedIpAccess>(call);
    Schemas::DedicatedIp& ip = ipOf(account, call);
    if (ip.owner.kind != Schemas::DedicatedIpOwner::KindPayload::team || !ip.canManage)
        throw Problem(403, QStringLiteral("forbidden"),
                      QStringLiteral("Only a team's IP is shared with members."));
    // An owner without an entry in the map gives an empty list here, and any requested member is
    // then refused.
    const QList<Schemas::TeamMember> members = account.members.value(ip.owner.id);
    QList<Schemas::DedicatedIpMember> chosen;
    // The members are gathered in a local list first, so one unknown id rejects the whole request
    // with the earlier access intact.
    for (const QString& memberId : body.memberIds) {
        const auto member = std::find_if(members.cbegin(), members.cend(),
                                         [&](const Schemas::TeamMember& m) { return m.id == memberId; });
        if (member == members.cend())
            throw Problem(400, QStringLiteral("validation_error"),
                          QStringLiteral("That person is not in the team."));
        chosen.append({member->email, member->id, member->name});
    }
    // Both fields are written together, so the ids and the member details describe the same people
    // in the same order.
    ip.memberIds = body.memberIds;
    ip.members = chosen;
    return ok<UpdateDedicatedIpAccess>({ip});
}

// Only a residential IP has a shared fallback to move to.
template <typename Op> Reply moveToFallback(AccountState& account, const Call& call, bool onFallback) {
    Schemas::DedicatedIp& ip = ipOf(account, call);
    if (ip.kind != QLatin1String("residential"))
        throw Problem(409, QStringLiteral("conflict"),
                      QStringLiteral("Only a residential IP has a fallback."));
    // Only the upstream state changes; the address and status stay. Repeating the call gives the
    // same result.
    ip.upstreamState = onFallback ? QStringLiteral("shared_fallback") : QStringLiteral("up");
    return ok<Op>({ip});
}

} // namespace

// The two fallback operations share one function: the lambda supplies the direction, and the
// template argument selects the operation whose reply is built.
void addDedicatedIpHandlers(HandlerTable& table) {
    table.on<ListDedicatedIps>(
        [](AccountState& a, const Call&) { return ok<ListDedicatedIps>({a.dedicatedIps}); });
    table.on<GetDedicatedIp>([](AccountState& a, const Call& c) { return ok<GetDedicatedIp>({ipOf(a, c)}); });
    table.on<LeaseDedicatedIp>(leaseDedicatedIp);
    table.on<ReleaseDedicatedIp>(releaseDedicatedIp);
    table.on<UpdateDedicatedIpAccess>(updateDedicatedIpAccess);
    table.on<UseSharedFallback>(
        [](AccountState& a, const Call& c) { return moveToFallback<UseSharedFallback>(a, c, true); });
    table.on<LeaveSharedFallback>(
        [](AccountState& a, const Call& c) { return moveToFallback<LeaveSharedFallback>(a, c, false); });
}

} // namespace corvane::development
