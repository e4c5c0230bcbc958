#pragma once

#include <QList>
#include <QString>

namespace corvane {

// The user's connection settings as the driver writes them into the saved configuration. The
// trusted names keep their order: a new order is a different value.
struct TunnelOptions {
    bool killSwitch = false;
    bool allowLocalNetwork = false;
    bool useCorvaneDNS = false;
    bool autoConnect = false;
    QList<QString> trustedNetworks;
    bool onDemandAllowed = false;
    bool showRecentBlocks = false;

    bool operator==(const TunnelOptions&) const = default;
};

} // namespace corvane
