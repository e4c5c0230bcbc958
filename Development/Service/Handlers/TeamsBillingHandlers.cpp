// The Teams plan the person pays for: its seats now and at renewal, and cancelling and resuming it.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

// Adds the figures up afresh from the account at each call, so they follow every change to teams
// and seats. Teams billed to others are left out: own teams with 5 and 3 paid seats give 2 teams
// and 8 seats.
Schemas::TeamsBilling billing(const AccountState& account) {
    Schemas::TeamsBilling out;
    for (const Schemas::Team& team : account.teams) {
        if (!team.billedToYou)
            continue;
        ++out.teamCount;
        out.paidSeats += team.paidSeats;
        out.seatsUsed += team.seatsUsed;
    }
    // Counts only the addresses owned by a team; those with another kind of owner are not
    // included.
    out.heldIps = std::count_if(account.dedicatedIps.cbegin(), account.dedicatedIps.cend(),
                                [](const Schemas::DedicatedIp& ip) {
                                    return ip.owner.kind == Schemas::DedicatedIpOwner::KindPayload::team;
                                });
    out.ipGraceDays = 7;
    out.seatsAtRenewal = account.seatsAtRenewal;
    out.subscription = account.teamsSubscription;
    return out;
}

Schemas::Subscription& teamsPlanOf(AccountState& account) {
    if (!account.teamsSubscription)
        throw notFound(QStringLiteral("The Teams plan"));
    return *account.teamsSubscription;
}

Reply updateTeamsBilling(AccountState& account, const Call& call) {
    const auto body = payload<UpdateTeamsBilling>(call);
    // Called only for its exception when there is no plan; the result is not needed.
    teamsPlanOf(account);
    // The same sum that the reply shows. With 4 seats in use, 3 is refused and 4 accepted; with
    // none in use, at least 1 must be kept.
    const qint64 used = billing(account).seatsUsed;
    // Seats in use stay paid for: members are removed before their seats are.
    if (body.seatsAtRenewal < std::max<qint64>(1, used))
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("Keep at least as many seats as members (%1).").arg(used));
    // Only the number for the renewal changes; the seats each team has paid for now stay.
    account.seatsAtRenewal = body.seatsAtRenewal;
    return ok<UpdateTeamsBilling>({billing(account)});
}

Reply cancelTeamsPlan(AccountState& account, const Call& call) {
    optionalPayload<CancelTeamsPlan>(call);
    // The plan is marked, not removed, which is what lets resumeTeamsPlan take the cancellation
    // back.
    teamsPlanOf(account).cancelAtPeriodEnd = true;
    return ok<CancelTeamsPlan>({billing(account)});
}

Reply resumeTeamsPlan(AccountState& account, const Call&) {
    // No plan at all and a plan that is not ending give the same conflict, so teamsPlanOf is not
    // used here.
    if (!account.teamsSubscription || !account.teamsSubscription->cancelAtPeriodEnd)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("The Teams plan is not ending."));
    account.teamsSubscription->cancelAtPeriodEnd = false;
    return ok<ResumeTeamsPlan>({billing(account)});
}

} // namespace

void addTeamsBillingHandlers(HandlerTable& table) {
    table.on<GetTeamsBilling>([](AccountState& a, const Call&) { return ok<GetTeamsBilling>({billing(a)}); });
    table.on<UpdateTeamsBilling>(updateTeamsBilling);
    table.on<CancelTeamsPlan>(cancelTeamsPlan);
    table.on<ResumeTeamsPlan>(resumeTeamsPlan);
}

} // namespace corvane::development
