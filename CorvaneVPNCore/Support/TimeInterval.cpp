#include "Support/TimeInterval.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// About 30 million years: beyond any real date, and still well inside what QDateTime and a
// 64-bit count of milliseconds hold.
constexpr double kLimitSeconds = 1e15;

qint64 boundedMilliseconds(double seconds) {
    if (std::isnan(seconds))
        return 0;
    return qint64(std::llround(std::clamp(seconds, -kLimitSeconds, kLimitSeconds) * 1000.0));
}

} // namespace

QDateTime addingInterval(const QDateTime& date, TimeInterval interval) {
    return QDateTime::fromMSecsSinceEpoch(
        std::clamp(date.toMSecsSinceEpoch() + boundedMilliseconds(interval.count()),
                   -boundedMilliseconds(kLimitSeconds), boundedMilliseconds(kLimitSeconds)),
        Qt::UTC);
}

TimeInterval intervalBetween(const QDateTime& from, const QDateTime& to) {
    return TimeInterval(double(from.msecsTo(to)) / 1000.0);
}

QDateTime dateFromSecondsSince1970(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(boundedMilliseconds(seconds), Qt::UTC);
}

double secondsSince1970(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace corvane
