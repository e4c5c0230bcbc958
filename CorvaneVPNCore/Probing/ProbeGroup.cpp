/*
 * Runs one session per target and signals once the last has ended. Each session's result reaches
 * sessionEnded(), which stores it and counts m_pending down from the number of sessions. Only that
 * report moves the count, so the group is not yet finished when endAll() returns. Without targets
 * the count starts at 0 and finished() is never emitted.
 */
#include "Probing/ProbeGroup.h"

namespace corvane {

ProbeGroup::ProbeGroup(const QList<ProbeTarget>& targets,
                       const std::optional<platform::NetworkInterface>& interface, ProbeSchedule schedule) {
    m_sessions.reserve(size_t(targets.size()));
    for (const ProbeTarget& target : targets) {
        auto session =
            std::make_unique<ProbeSession>(target.probe.host, target.probe.port, interface, schedule);
        // The code is copied into the handler because the target list may be gone when the session
        // ends.
        connect(session.get(), &ProbeSession::ended, this,
                [this, code = target.code](const ProbeResult& result) { sessionEnded(code, result); });
        m_sessions.push_back(std::move(session));
    }
    m_pending = qsizetype(m_sessions.size());
}

void ProbeGroup::start() {
    for (const auto& session : m_sessions)
        session->start();
}

void ProbeGroup::endAll() {
    for (const auto& session : m_sessions)
        if (!session->hasEnded())
            session->end();
}

void ProbeGroup::sessionEnded(const QString& code, const ProbeResult& result) {
    m_results.insert(code, result);
    if (--m_pending == 0)
        Q_EMIT finished();
}

} // namespace corvane
