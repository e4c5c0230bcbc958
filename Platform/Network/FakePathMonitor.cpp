/*
 * Queues one zero-delay timer per stored path at each start, so a restart after cancel() reports
 * the whole list again.
 */
#include "Network/FakePathMonitor.h"

#include <QTimer>

namespace corvane::platform {

FakePathMonitor::FakePathMonitor(QList<NetworkPath> paths, QObject* parent)
    : PathMonitor(parent), m_paths(std::move(paths)) {}

void FakePathMonitor::begin() {
    ++m_starts;
    for (const NetworkPath& path : m_paths)
        QTimer::singleShot(0, this, [this, path] { deliver(path); });
}

} // namespace corvane::platform
