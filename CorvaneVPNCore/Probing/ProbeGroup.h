#pragma once

#include "Probing/ProbeResult.h"
#include "Probing/ProbeSession.h"
#include "Probing/ProbeTarget.h"

#include <QObject>

#include <memory>
#include <vector>

namespace corvane {

// The sessions of one probing, run side by side on the event loop; results are stored under their
// codes in the order the sessions end, so of two targets with one code the later one counts.
class ProbeGroup final : public QObject {
    Q_OBJECT
public:
    ProbeGroup(const QList<ProbeTarget>& targets, const std::optional<platform::NetworkInterface>& interface,
               ProbeSchedule schedule);

    void start();
    // Ends every session still running; each reports what it has accepted.
    void endAll();
    bool isFinished() const { return m_pending == 0; }
    const ProbeResults& results() const { return m_results; }

Q_SIGNALS:
    void finished();

private:
    void sessionEnded(const QString& code, const ProbeResult& result);

    std::vector<std::unique_ptr<ProbeSession>> m_sessions;
    ProbeResults m_results;
    qsizetype m_pending = 0;
};

} // namespace corvane
