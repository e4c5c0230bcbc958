// The stand-ins' paths come from the build; only this file holds them, so that every other object
// of the journeys stays the same in any checkout.

#include "StandIns.h"

namespace corvane::test {

QString devServiceProgram() {
    return QStringLiteral(CORVANE_DEV_SERVICE_PROGRAM);
}

QString tunnelExtensionProgram() {
    return QStringLiteral(CORVANE_TUNNEL_EXTENSION_PROGRAM);
}

} // namespace corvane::test
