/*
 * Decides when a kept round-trip time is stale, from exactly 600,000 ms of age, and formats it.
 */
#include "Probing/MeasuredLatency.h"

namespace corvane {

bool MeasuredLatency::isStale(const QDateTime& now) const {
    return measuredAt.msecsTo(now) >= std::chrono::milliseconds(maxAge).count();
}

QString MeasuredLatency::text() const {
    return QString::number(milliseconds) + QStringLiteral(" ms");
}

} // namespace corvane
