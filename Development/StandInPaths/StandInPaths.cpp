// The stand-ins' paths come from the build; only this file holds them, so that every other object
// of the programs that run them stays the same in any checkout.

#include "StandInPaths/StandInPaths.h"

namespace corvane::development {

QString serviceProgram() {
    return QStringLiteral(CORVANE_DEV_SERVICE);
}

QString tunnelExtensionProgram() {
    return QStringLiteral(CORVANE_DEV_TUNNEL_EXTENSION);
}

} // namespace corvane::development
