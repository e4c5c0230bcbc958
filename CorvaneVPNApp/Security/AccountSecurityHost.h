#pragma once

#include "Models/Account/User.h"
#include "Models/SignIn/SecondFactor.h"

#include <QCoroTask>

#include <optional>

namespace corvane {

class AccountAPI;
class SignInAPI;

// What the step-up and two-factor setup flows need of the application model.
class AccountSecurityHost {
public:
    virtual ~AccountSecurityHost() = default;

    // The facade's parts, asked for afresh for every call.
    virtual const SignInAPI& signInAPI() const = 0;
    virtual const AccountAPI& accountAPI() const = 0;
    // The signed-in account and its two-factor overview, when loaded.
    virtual std::optional<User> user() const = 0;
    virtual std::optional<MfaOverview> mfa() const = 0;
    // Re-reads the account, its two-factor overview included; never fails.
    virtual QCoro::Task<> reloadAccount() = 0;
};

} // namespace corvane
