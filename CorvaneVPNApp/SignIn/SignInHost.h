#pragma once

#include "Models/Account/User.h"

#include <QCoroTask>
#include <QString>

namespace corvane {

class CorvaneVPNAPI;

// What the sign-in flow needs of the application model.
class SignInHost {
public:
    virtual ~SignInHost() = default;

    // The facade, asked for afresh for every call.
    virtual const CorvaneVPNAPI& api() const = 0;
    // The signed-in account, replaced after the name step saved its name.
    virtual void setUser(User user) = 0;
    // Claims a friend's invite code: the bytes it granted; throws what the service answered.
    virtual QCoro::Task<qint64> claimReferral(QString code) = 0;
    // Begins the signed-in session; reports no failure.
    virtual QCoro::Task<> startSession() = 0;
};

} // namespace corvane
