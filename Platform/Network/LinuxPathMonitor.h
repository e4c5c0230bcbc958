#pragma once

#include "Network/LinuxNetworkReader.h"
#include "Network/PathMonitor.h"

namespace corvane::platform {

// The machine's path, read from the kernel's routing table and links each time it starts.
class LinuxPathMonitor final : public PathMonitor {
    Q_OBJECT
public:
    explicit LinuxPathMonitor(LinuxNetworkReader reader = LinuxNetworkReader(), QObject* parent = nullptr);

protected:
    void begin() override;

private:
    LinuxNetworkReader m_reader;
};

} // namespace corvane::platform
