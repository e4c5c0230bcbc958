/*
 * Limits a UDP socket to one interface by two means: binding to an address of that interface and
 * tying the socket to the device. Either one is enough for success, so a refused device option
 * still passes when a source address was found.
 */
#include "Network/InterfaceBinding.h"

#include "Log/Logger.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace corvane::platform {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("network"));
    return logger;
}

// A link-local IPv6 address only reaches its own link; it can't be the source towards the world.
QHostAddress sourceAddress(const NetworkInterface& interface,
                           QAbstractSocket::NetworkLayerProtocol protocol) {
    for (const QHostAddress& address : interface.addresses)
        if (address.protocol() == protocol && !address.isLinkLocal())
            return address;
    return {};
}

} // namespace

bool bindToInterface(QUdpSocket& socket, const NetworkInterface& interface,
                     QAbstractSocket::NetworkLayerProtocol protocol) {
    // Null when the interface has no address of this protocol beyond link-local ones; the wildcard
    // address then stands in, and only the device option can limit the socket.
    const QHostAddress source = sourceAddress(interface, protocol);
    const QHostAddress any = protocol == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::AnyIPv6)
                                                                       : QHostAddress(QHostAddress::AnyIPv4);
    // Binding comes first because the socket has no descriptor for setsockopt until then; port 0
    // lets the system choose a free port.
    if (!socket.bind(source.isNull() ? any : source, 0)) {
        log().debug(QStringLiteral("Can't bind a socket to %1: %2"),
                    {publicValue(interface.name), publicValue(socket.errorString())});
        return false;
    }
    const QByteArray device = interface.name.toLocal8Bit();
    const bool onDevice = ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_BINDTODEVICE,
                                       device.constData(), socklen_t(device.size())) == 0;
    if (!onDevice)
        log().debug(QStringLiteral("Can't tie a socket to %1 (%2); relying on its address"),
                    {publicValue(interface.name), publicValue(QString::fromLocal8Bit(std::strerror(errno)))});
    return onDevice || !source.isNull();
}

} // namespace corvane::platform
