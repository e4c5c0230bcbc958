/*
 * Copies a location record of the service into the app's Location. Text the app doesn't know falls
 * to the cautious side: maintenance, high load, unavailable capacity. Optional flags that are
 * absent count as false.
 */
#include "Facade/Conversion/LocationConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

Location toDomain(const Schemas::Location& location) {
    Location out;
    out.code = location.code;
    out.country = location.country;
    out.countryCode = location.countryCode;
    out.city = location.city;
    out.status = enumFromText(location.status, Location::Status::maintenance);
    out.load = enumFromText(location.loadBand, Location::Load::high);
    out.capacity = enumFromText(location.capacityState, Location::Capacity::unavailable);
    out.supportsDedicated = location.supportsDedicated;
    out.freeTier = location.freeTier.value_or(false);
    if (location.freeCapacityState)
        out.freeCapacity = enumFromText(*location.freeCapacityState, Location::Capacity::unavailable);
    out.limitedCapacity = location.freeServersFallback.value_or(false);
    // The range is checked before the cast to quint16, which would wrap: 65536 would turn into
    // port 0. With a port outside 0 to 65535 the location simply has no probe.
    if (location.probe && location.probe->port >= 0 && location.probe->port <= 65535)
        out.probe = LocationProbe{location.probe->host, quint16(location.probe->port)};
    // A location without a rank counts as rank 1.
    out.distanceRank = location.distanceRank.value_or(1);
    if (location.residential)
        out.residential = ResidentialOffer{location.residential->available, location.residential->isp};
    return out;
}

} // namespace corvane::convert
