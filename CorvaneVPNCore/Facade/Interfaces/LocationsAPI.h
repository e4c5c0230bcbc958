#pragma once

#include "Models/Account/ExitIP.h"
#include "Models/Location.h"

#include <qcorotask.h>

#include <QString>

namespace corvane {

// Locations and the exit address.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class LocationsAPI {
public:
    virtual ~LocationsAPI() = default;

    // Sent without a bearer token.
    virtual QCoro::Task<QList<Location>> listLocations() const = 0;
    virtual QCoro::Task<Location> warmLocation(QString code) const = 0;
    // Over a transport and client of its own, made for this one call and dropped after it.
    virtual QCoro::Task<ExitIP> getExitIp() const = 0;
};

} // namespace corvane
