#pragma once

#include "Network/PathMonitor.h"

#include <optional>

namespace corvane::platform {

// A path monitor for tests: reports the paths it is given, in order, from the event loop once
// started; with none it stays silent.
class FakePathMonitor final : public PathMonitor {
    Q_OBJECT
public:
    explicit FakePathMonitor(QList<NetworkPath> paths = {}, QObject* parent = nullptr);

    int startCount() const { return m_starts; }
    bool wasCancelled() const { return m_cancelled; }

protected:
    void begin() override;
    void end() override { m_cancelled = true; }

private:
    QList<NetworkPath> m_paths;
    int m_starts = 0;
    bool m_cancelled = false;
};

} // namespace corvane::platform
