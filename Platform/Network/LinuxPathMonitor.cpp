/*
 * Reads the path once per start, on the next event loop pass; later network changes are not
 * followed.
 */
#include "Network/LinuxPathMonitor.h"

#include <QTimer>

namespace corvane::platform {

LinuxPathMonitor::LinuxPathMonitor(LinuxNetworkReader reader, QObject* parent)
    : PathMonitor(parent), m_reader(std::move(reader)) {}

void LinuxPathMonitor::begin() {
    QTimer::singleShot(0, this, [this] { deliver(m_reader.currentPath()); });
}

} // namespace corvane::platform
