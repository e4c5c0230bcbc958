#pragma once

#include <QtGlobal>

namespace corvane::platform::AccessPointSecurity {

// NetworkManager's access-point capability flag for any encryption.
inline constexpr quint32 privacy = 0x1;

// Key-management bits of an access point's WPA and RSN flags.
inline constexpr quint32 keyManagementPSK = 0x100;
inline constexpr quint32 keyManagement8021X = 0x200;
inline constexpr quint32 keyManagementSAE = 0x400;
inline constexpr quint32 keyManagementOWE = 0x800;
inline constexpr quint32 keyManagementOWETransition = 0x1000;
inline constexpr quint32 keyManagementEAPSuiteB192 = 0x2000;

// Whether joining needs a password or a login: true for WEP, WPA, WPA2 and WPA3 in personal,
// enterprise and mixed modes; false for an open network and for enhanced open (OWE) and its
// transition mode, which encrypt but let anyone join.
bool isSecured(quint32 flags, quint32 wpaFlags, quint32 rsnFlags);

} // namespace corvane::platform::AccessPointSecurity
