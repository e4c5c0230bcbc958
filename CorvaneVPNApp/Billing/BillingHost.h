#pragma once

#include "Models/Account/Subscription.h"
#include "Models/Account/User.h"
#include "Models/Location.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace corvane {

class BillingAPI;
class StatusAPI;
class TeamsAPI;

// What the billing model and the checkout texts need of the application model.
class BillingHost {
public:
    virtual ~BillingHost() = default;

    // The facade's billing, teams and status parts, asked for afresh for every call.
    virtual const BillingAPI& billingAPI() const = 0;
    virtual const TeamsAPI& teamsAPI() const = 0;
    virtual const StatusAPI& statusAPI() const = 0;

    // The account's subscription: none when signed out, not loaded yet or without one.
    virtual std::optional<Subscription> subscription() const = 0;
    // The signed-in account; none when signed out.
    virtual std::optional<User> user() const = 0;
    // The locations to show, in the order they were fetched.
    virtual QList<Location> locations() const = 0;

    // Reloads the account and applies it; keeps its own failure and never throws.
    virtual QCoro::Task<> refresh() = 0;

    // Called whenever the signed-in session ends (signing out, or a session the service no longer
    // accepts), after which anything kept for that account must go. One handler; a later call
    // replaces it.
    virtual void setSignedOutHandler(std::function<void()> handler) = 0;
};

} // namespace corvane
