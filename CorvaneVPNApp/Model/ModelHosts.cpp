/*
 * Adapters that let the billing and security code reach the application model through narrow
 * interfaces. They keep no copies of account data: each read or reload is forwarded to the model,
 * whose one API object serves the different API interfaces. They hold the model by reference, so
 * it must outlive them.
 */
#include "Model/ModelHosts.h"

#include "Model/AppModel.h"

#include "Facade/CorvaneVPNAPI.h"

namespace corvane {

const BillingAPI& ModelBillingHost::billingAPI() const {
    return m_model.api();
}

const TeamsAPI& ModelBillingHost::teamsAPI() const {
    return m_model.api();
}

const StatusAPI& ModelBillingHost::statusAPI() const {
    return m_model.api();
}

std::optional<Subscription> ModelBillingHost::subscription() const {
    return m_model.subscription();
}

std::optional<User> ModelBillingHost::user() const {
    return m_model.user();
}

QList<Location> ModelBillingHost::locations() const {
    return m_model.locations();
}

QCoro::Task<> ModelBillingHost::refresh() {
    return m_model.refresh();
}

// Does nothing until a handler has been registered, since calling an empty std::function would
// throw.
void ModelBillingHost::sessionEnded() const {
    if (m_signedOut)
        m_signedOut();
}

const SignInAPI& ModelSecurityHost::signInAPI() const {
    return m_model.api();
}

const AccountAPI& ModelSecurityHost::accountAPI() const {
    return m_model.api();
}

std::optional<User> ModelSecurityHost::user() const {
    return m_model.user();
}

std::optional<MfaOverview> ModelSecurityHost::mfa() const {
    return m_model.mfa();
}

QCoro::Task<> ModelSecurityHost::reloadAccount() {
    return m_model.reloadAccount();
}

} // namespace corvane
