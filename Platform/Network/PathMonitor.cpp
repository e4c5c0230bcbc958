#include "Network/PathMonitor.h"

namespace corvane::platform {

void PathMonitor::start() {
    if (m_running)
        return;
    m_running = true;
    begin();
}

void PathMonitor::cancel() {
    if (!m_running)
        return;
    m_running = false;
    end();
}

void PathMonitor::deliver(const NetworkPath& path) {
    if (!m_running)
        return;
    NetworkPath allowed;
    for (const NetworkInterface& interface : path.availableInterfaces)
        if (!m_prohibited.contains(interface.type))
            allowed.availableInterfaces.append(interface);
    // A path that only a prohibited interface could carry is no path for this caller.
    allowed.status = path.status == NetworkPath::Status::satisfied && !allowed.availableInterfaces.isEmpty()
                         ? NetworkPath::Status::satisfied
                         : NetworkPath::Status::unsatisfied;
    Q_EMIT pathUpdated(allowed);
}

} // namespace corvane::platform
