#pragma once

#include "Billing/BillingHost.h"
#include "Security/AccountSecurityHost.h"

#include <functional>

namespace corvane {

class AppModel;

// The application model as the billing model sees it.
class ModelBillingHost final : public BillingHost {
public:
    explicit ModelBillingHost(AppModel& model) : m_model(model) {}

    const BillingAPI& billingAPI() const override;
    const TeamsAPI& teamsAPI() const override;
    const StatusAPI& statusAPI() const override;
    std::optional<Subscription> subscription() const override;
    std::optional<User> user() const override;
    QList<Location> locations() const override;
    QCoro::Task<> refresh() override;
    void setSignedOutHandler(std::function<void()> handler) override { m_signedOut = std::move(handler); }

    // The model calls this whenever the signed-in session ends.
    void sessionEnded() const;

private:
    AppModel& m_model;
    std::function<void()> m_signedOut;
};

// The application model as the step-up and two-factor setup flows see it.
class ModelSecurityHost final : public AccountSecurityHost {
public:
    explicit ModelSecurityHost(AppModel& model) : m_model(model) {}

    const SignInAPI& signInAPI() const override;
    const AccountAPI& accountAPI() const override;
    std::optional<User> user() const override;
    std::optional<MfaOverview> mfa() const override;
    QCoro::Task<> reloadAccount() override;

private:
    AppModel& m_model;
};

} // namespace corvane
