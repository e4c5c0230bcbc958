/*
 * Works out what the smart-location views show from plain values: whether the card counts as
 * active, the notice's sentence, and a latency's text, colour and spoken label. The current time
 * is passed in, so the same input gives the same result.
 */
#include "Kit/SmartLocation/SmartLocationDecisions.h"

#include "Color/Palette.h"

#include <QCoreApplication>

namespace corvane {

namespace P = Corvane::Palette;

bool smartLocationCardActive(const SmartLocationCardValues& values) {
    if (!values.targetIsSmart)
        return false;
    switch (values.connection) {
    case SmartConnection::connecting:
    case SmartConnection::connected:
    case SmartConnection::reconnecting:
        return true;
    case SmartConnection::failed:
    case SmartConnection::disconnected:
        return false;
    }
    return false;
}

QString fasterLocationMessage(const QString& displayName) {
    return QCoreApplication::translate("FasterLocationCard", "%1 is faster from this network.")
        .arg(displayName);
}

LatencyPresentation latencyPresentation(const std::optional<LatencyReading>& latency, const QDateTime& now) {
    if (!latency)
        return {};
    // In whole seconds: an age of 599 is still fresh and 600 is stale. A reading dated after `now`
    // has a negative age and counts as fresh.
    const qint64 age = latency->measuredAt.secsTo(now);
    const bool stale = age >= LatencyPresentation::kStaleAfter.count();
    const QString text = QCoreApplication::translate("LatencyText", "%1 ms").arg(latency->milliseconds);
    return {true, text, stale, stale ? P::fgFaint : P::mutedForeground,
            stale ? text + QCoreApplication::translate("LatencyText", ", measured a while ago") : text};
}

} // namespace corvane
