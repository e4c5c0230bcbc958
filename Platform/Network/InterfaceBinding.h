#pragma once

#include "Network/NetworkInterface.h"

#include <QUdpSocket>

namespace corvane::platform {

// Binds an unconnected UDP socket so that its datagrams leave through `interface` only: tied to
// the device where the system permits it, and to the interface's own address of the protocol
// either way. False when neither holds, as the traffic could then take any route.
bool bindToInterface(QUdpSocket& socket, const NetworkInterface& interface,
                     QAbstractSocket::NetworkLayerProtocol protocol);

} // namespace corvane::platform
