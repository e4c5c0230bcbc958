#include "WiFi/AccessPointSecurity.h"

namespace corvane::platform::AccessPointSecurity {

bool isSecured(quint32 flags, quint32 wpaFlags, quint32 rsnFlags) {
    const quint32 keyManagement = wpaFlags | rsnFlags;
    if (keyManagement &
        (keyManagementPSK | keyManagement8021X | keyManagementSAE | keyManagementEAPSuiteB192))
        return true;
    // Enhanced open sets the privacy flag too: it must not count as WEP below.
    if (keyManagement & (keyManagementOWE | keyManagementOWETransition))
        return false;
    return (flags & privacy) != 0;
}

} // namespace corvane::platform::AccessPointSecurity
