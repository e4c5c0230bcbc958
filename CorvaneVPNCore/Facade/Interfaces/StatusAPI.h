#pragma once

#include "Billing/ServiceStatus.h"
#include "Models/Account/Referral.h"

#include <qcorotask.h>

#include <QString>

namespace corvane {

// Service status, the web hand-off and the referral programme.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class StatusAPI {
public:
    virtual ~StatusAPI() = default;

    // Service status, web hand-off, referral and add-ons.
    virtual QCoro::Task<ServiceStatus> getServiceStatus() const = 0;
    // A one-time token that opens the service's web pages signed in.
    virtual QCoro::Task<QString> startWebHandoff() const = 0;
    virtual QCoro::Task<Referral> getReferral() const = 0;
    // The bytes the claim earned.
    virtual QCoro::Task<qint64> claimReferral(QString code) const = 0;
};

} // namespace corvane
