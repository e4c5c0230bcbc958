#pragma once

#include "Models/DedicatedIP.h"

#include <qcorotask.h>

#include <QString>

namespace corvane {

// Dedicated addresses: leases, shared fallback and who in a team may use them.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class DedicatedIPsAPI {
public:
    virtual ~DedicatedIPsAPI() = default;

    virtual QCoro::Task<DedicatedIP> leaseDedicatedIp(QString locationCode) const = 0;
    virtual QCoro::Task<QList<DedicatedIP>> listDedicatedIps() const = 0;
    virtual QCoro::Task<DedicatedIP> getDedicatedIp(QString ipId) const = 0;
    virtual QCoro::Task<DedicatedIP> useSharedFallback(QString ipId) const = 0;
    virtual QCoro::Task<DedicatedIP> leaveSharedFallback(QString ipId) const = 0;
    virtual QCoro::Task<DedicatedIP> updateDedicatedIpAccess(QString ipId,
                                                             QList<QString> memberIds) const = 0;
    // An extra address, or a residential one, at the location.
    virtual QCoro::Task<DedicatedIP> leaseDedicatedIp(QString locationCode, bool residential) const = 0;
    virtual QCoro::Task<> releaseDedicatedIp(QString ipId) const = 0;
};

} // namespace corvane
