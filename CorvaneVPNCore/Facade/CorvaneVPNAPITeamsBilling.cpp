/*
 * Reads and changes the billing of the teams plan. The four calls differ only in operation and
 * input; one helper sends them and converts the billing record they all answer with, so a change
 * returns the resulting state without a second request.
 */
#include "API/Operations/TeamOperations.h"
#include "Facade/Conversion/SubscriptionConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

namespace corvane {

namespace Schemas = Components::Schemas;

namespace {

// Op must answer 200 with a TeamsBilling body, or ok() throws.
template <typename Op>
QCoro::Task<TeamsBilling> sendForTeamsBilling(Client client, typename Op::Input input) {
    QCoro::Task<typename Op::Output> sending = perform<Op>(client, std::move(input));
    const typename Op::Output output = co_await std::move(sending);
    const Schemas::TeamsBilling& billing = output.ok().body.json.data;
    std::optional<Subscription> subscription;
    // Without a plan there is no subscription; it stays empty while the seat and team counts are
    // still returned.
    if (billing.subscription)
        subscription = convert::toDomain(*billing.subscription);
    co_return TeamsBilling{subscription, billing.paidSeats, billing.seatsUsed, billing.seatsAtRenewal,
                           billing.teamCount};
}

} // namespace

QCoro::Task<TeamsBilling> CorvaneVPNAPI::getTeamsBilling() const {
    return sendForTeamsBilling<Operations::GetTeamsBilling>(*m_client, {});
}

// Sets the seats for the next renewal; paidSeats comes back separately in the answer.
QCoro::Task<TeamsBilling> CorvaneVPNAPI::updateTeamsBilling(qint64 seatsAtRenewal) const {
    Operations::UpdateTeamsBilling::Input input;
    input.body.json.seatsAtRenewal = seatsAtRenewal;
    return sendForTeamsBilling<Operations::UpdateTeamsBilling>(*m_client, std::move(input));
}

QCoro::Task<TeamsBilling> CorvaneVPNAPI::cancelTeamsPlan() const {
    return sendForTeamsBilling<Operations::CancelTeamsPlan>(*m_client, {}); // no body, so no refund flag
}

QCoro::Task<TeamsBilling> CorvaneVPNAPI::resumeTeamsPlan() const {
    return sendForTeamsBilling<Operations::ResumeTeamsPlan>(*m_client, {});
}

} // namespace corvane
