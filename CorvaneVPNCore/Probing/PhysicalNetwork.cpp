/*
 * Turns the first path a monitor reports into the interface that probes leave through, and derives
 * a key from that interface or from a Wi-Fi name. The overload without arguments supplies its own
 * monitor to the other one, which restricts the types, starts, waits and cancels. A timeout, an
 * unsatisfied path and a path without interfaces all come back as the same empty optional.
 */
#include "Probing/PhysicalNetwork.h"

#include "Network/LinuxPathMonitor.h"
#include "Network/PathMonitor.h"

#include <QCoroSignal>
#include <QCryptographicHash>

namespace corvane {

namespace {

// These words become part of networkKey(), so changing one gives the same interface a different
// key.
QString typeWord(platform::InterfaceType type) {
    switch (type) {
    case platform::InterfaceType::other:
        return QStringLiteral("other");
    case platform::InterfaceType::wifi:
        return QStringLiteral("wifi");
    case platform::InterfaceType::cellular:
        return QStringLiteral("cellular");
    case platform::InterfaceType::wiredEthernet:
        return QStringLiteral("ethernet");
    case platform::InterfaceType::loopback:
        return QStringLiteral("loopback");
    case platform::InterfaceType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace

PhysicalNetwork PhysicalNetwork::fromInterface(const platform::NetworkInterface& interface) {
    return PhysicalNetwork{interface, interface.name, typeWord(interface.type)};
}

QCoro::Task<std::optional<PhysicalNetwork>> PhysicalNetwork::current() {
    // The monitor lives in this coroutine's frame, so the inner call is awaited here, which keeps
    // the monitor alive until it is done.
    platform::LinuxPathMonitor monitor;
    co_return co_await current(monitor);
}

QCoro::Task<std::optional<PhysicalNetwork>> PhysicalNetwork::current(platform::PathMonitor& monitor,
                                                                     std::chrono::milliseconds deadline) {
    // Set before start(), since the first answer is the only one used and must already leave these
    // types out.
    monitor.setProhibitedInterfaceTypes({platform::InterfaceType::other, platform::InterfaceType::loopback});
    // Only the first answer counts, whether usable or not. Cancelling as it arrives also keeps a
    // second one from reaching the wait below after it has already been resumed.
    const auto firstOnly = QObject::connect(&monitor, &platform::PathMonitor::pathUpdated, &monitor,
                                            [&monitor] { monitor.cancel(); });
    monitor.start();
    const std::optional<platform::NetworkPath> path =
        co_await qCoro(&monitor, &platform::PathMonitor::pathUpdated, deadline);
    // The monitor may belong to the caller, so the handler must not stay behind and cancel a later
    // use of it.
    QObject::disconnect(firstOnly);
    // Needed after a timeout, when no answer has arrived to trigger the handler above.
    monitor.cancel();
    if (!path || path->status != platform::NetworkPath::Status::satisfied ||
        path->availableInterfaces.isEmpty())
        co_return std::nullopt;
    co_return fromInterface(path->availableInterfaces.first());
}

QString PhysicalNetwork::networkKey(const std::optional<QString>& ssid) const {
    // An empty name counts as none and gives a key such as "wifi:wlan0".
    if (ssid && !ssid->isEmpty()) {
        const QByteArray digest = QCryptographicHash::hash(ssid->toUtf8(), QCryptographicHash::Sha256);
        return QStringLiteral("wifi:") + QString::fromLatin1(digest.left(8).toHex());
    }
    return interfaceType + QLatin1Char(':') + interfaceName;
}

} // namespace corvane
