#pragma once

#include "Probing/PhysicalNetwork.h"
#include "Probing/ProbeResult.h"
#include "Probing/ProbeTarget.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace corvane {

// Measures the round-trip time to many locations at once.
class LatencyProbing {
public:
    virtual ~LatencyProbing() = default;

    // One result per distinct code among the targets; never fails: a target that can't be reached
    // has a result without replies. With a network, every probe leaves through its interface.
    virtual QCoro::Task<ProbeResults> probe(QList<ProbeTarget> targets,
                                            std::optional<PhysicalNetwork> network) = 0;
};

} // namespace corvane
