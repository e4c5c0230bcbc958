/*
 * Reads teams, members, plans, web payment options and the current subscription, and submits App
 * Store transactions. The listings share one path: call sends the request and its lambda converts
 * the whole list. The subscription takes a coroutine of its own, because having none is a normal
 * result there and must be told apart from a failed request. Both transaction overloads end in the
 * same request.
 */
#include "API/Operations/PaymentMethodAndPlanOperations.h"
#include "API/Operations/SubscriptionOperations.h"
#include "API/Operations/TeamMemberOperations.h"
#include "API/Operations/TeamOperations.h"
#include "API/Operations/ThreatAndWebPaymentOperations.h"
#include "Facade/Conversion/ConversionRules.h"
#include "Facade/Conversion/ListConversion.h"
#include "Facade/Conversion/PlanConversion.h"
#include "Facade/Conversion/SubscriptionConversion.h"
#include "Facade/Conversion/TeamConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"
#include "Problems/APIProblem.h"

namespace corvane {

namespace Schemas = Components::Schemas;

namespace {

// Gives an empty result in two cases, a 404 and an answer whose data is null, and a converted
// subscription otherwise. Other failures reach the caller as exceptions, so an empty result never
// hides a server or network error.
QCoro::Task<std::optional<Subscription>> readSubscription(Client client) {
    QCoro::Task<Operations::GetSubscription::Output> sending =
        perform<Operations::GetSubscription>(client, {});
    // Declared outside the try block because the answer is read after it. The optional lets it
    // start empty and be filled by the awaited result, so past the catch it is sure to hold a
    // value.
    std::optional<Operations::GetSubscription::Output> output;
    try {
        output.emplace(co_await std::move(sending));
    } catch (const APIProblem& problem) {
        // The service answers 404 for an account that never had a subscription.
        if (problem.status == 404)
            co_return std::nullopt;
        // A bare throw passes on the same exception object, with its status and details intact.
        throw;
    }
    const std::optional<Schemas::Subscription>& subscription = output->ok().body.json.data;
    // A successful answer may still carry no subscription, and dereferencing the empty optional
    // below would be undefined.
    if (!subscription)
        co_return std::nullopt;
    co_return convert::toDomain(*subscription);
}

} // namespace

QCoro::Task<QList<Team>> CorvaneVPNAPI::listTeams() const {
    return call<Operations::ListTeams>(m_client, {},
                                       [](const Operations::ListTeams::Output& output) -> QList<Team> {
                                           return convert::toDomainList(output.ok().body.json.data);
                                       });
}

QCoro::Task<QList<TeamMember>> CorvaneVPNAPI::listMembers(QString teamId) const {
    Operations::ListMembers::Input input;
    input.path.teamId = std::move(teamId);
    return call<Operations::ListMembers>(
        m_client, std::move(input), [](const Operations::ListMembers::Output& output) -> QList<TeamMember> {
            return convert::toDomainList(output.ok().body.json.data);
        });
}

QCoro::Task<std::optional<Subscription>> CorvaneVPNAPI::getSubscription() const {
    return readSubscription(*m_client);
}

QCoro::Task<Subscription> CorvaneVPNAPI::syncAppStoreTransaction(QString signedTransaction) const {
    // The explicit std::nullopt selects the two-argument overload; without it this method would
    // call itself endlessly.
    return syncAppStoreTransaction(std::move(signedTransaction), std::nullopt);
}

QCoro::Task<Subscription> CorvaneVPNAPI::syncAppStoreTransaction(QString signedTransaction,
                                                                 std::optional<QString> leaseId) const {
    Operations::SyncAppStoreTransaction::Input input;
    input.body.json.signedTransaction = std::move(signedTransaction);
    // An absent lease id stays an empty optional in the body, so a plain purchase and one tied to
    // a lease differ in this field alone.
    input.body.json.leaseId = std::move(leaseId);
    return call<Operations::SyncAppStoreTransaction>(
        m_client, std::move(input),
        [](const Operations::SyncAppStoreTransaction::Output& output) -> Subscription {
            return convert::toDomain(output.ok().body.json.data);
        });
}

QCoro::Task<QList<Plan>> CorvaneVPNAPI::listPlans() const {
    return call<Operations::ListPlans>(m_client, {},
                                       [](const Operations::ListPlans::Output& output) -> QList<Plan> {
                                           return convert::toDomainList(output.ok().body.json.data);
                                       });
}

QCoro::Task<WebPayments> CorvaneVPNAPI::getWebPayments() const {
    return call<Operations::GetWebPayments>(
        m_client, {}, [](const Operations::GetWebPayments::Output& output) -> WebPayments {
            const Schemas::WebPayments& payments = output.ok().body.json.data;
            // Both store links pass through openableLink before they reach the caller, so code
            // that opens them should take them from here and not from the raw answer. The fields
            // are filled by position, App Store before Google Play.
            return WebPayments{payments.enabled, payments.notice, openableLink(payments.appStoreUrl),
                               openableLink(payments.googlePlayUrl)};
        });
}

} // namespace corvane
