#pragma once

#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <chrono>

namespace corvane {

// The round-trip time last measured to a location, kept for display beside it.
struct MeasuredLatency {
    static constexpr std::chrono::seconds maxAge{600};

    int milliseconds = 0;
    QDateTime measuredAt;

    // Ten minutes or more after the measurement.
    bool isStale(const QDateTime& now) const;
    // "42 ms"
    QString text() const;

    bool operator==(const MeasuredLatency&) const = default;
};

inline size_t qHash(const MeasuredLatency& latency, size_t seed = 0) {
    return hashFields(seed, latency.milliseconds, latency.measuredAt);
}

} // namespace corvane
