#pragma once

#include <QList>
#include <QString>

namespace corvane {

// The part of the user's settings that the tunnel must follow. Never stored: the settings it is
// derived from are. The trusted SSIDs keep the trusted list's order, so a new order is a change.
struct ConnectionSettings {
    bool killSwitch = false;
    bool allowLocalNetwork = false;
    bool useCorvaneDNS = false;
    bool autoConnect = false;
    QList<QString> trustedNetworks;

    bool operator==(const ConnectionSettings&) const = default;
};

} // namespace corvane
