#include "Probing/LocationProber.h"

#include "Probing/ProbeGroup.h"

#include <QCoroSignal>

namespace corvane {

QCoro::Task<ProbeResults> LocationProber::probe(QList<ProbeTarget> targets,
                                                std::optional<PhysicalNetwork> network) {
    if (targets.isEmpty())
        co_return ProbeResults();
    ProbeGroup group(targets, network ? network->interface : std::nullopt, m_schedule);
    group.start();
    // Every session ends by its own deadline; this only bounds the wait should one never report.
    const auto backstop = m_schedule.deadline() + std::chrono::seconds(2);
    co_await qCoro(&group, &ProbeGroup::finished, backstop);
    if (!group.isFinished()) {
        group.endAll();
        co_await qCoro(&group, &ProbeGroup::finished, backstop);
    }
    co_return group.results();
}

} // namespace corvane
