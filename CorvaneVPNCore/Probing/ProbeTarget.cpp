/*
 * Pairs a location's code with its probe endpoint, or gives nothing without one.
 */
#include "Probing/ProbeTarget.h"

namespace corvane {

std::optional<ProbeTarget> ProbeTarget::fromLocation(const Location& location) {
    if (!location.probe)
        return std::nullopt;
    return ProbeTarget{location.code, *location.probe};
}

} // namespace corvane
