#pragma once

#include "Probing/LatencyProbing.h"
#include "Probing/ProbeSchedule.h"

namespace corvane {

// Probes every target at once over UDP on the event loop, one short-lived socket per target and
// no thread; a probing of any size takes about one second at most.
class LocationProber final : public LatencyProbing {
public:
    explicit LocationProber(ProbeSchedule schedule = {}) : m_schedule(schedule) {}

    QCoro::Task<ProbeResults> probe(QList<ProbeTarget> targets,
                                    std::optional<PhysicalNetwork> network) override;

private:
    ProbeSchedule m_schedule;
};

} // namespace corvane
