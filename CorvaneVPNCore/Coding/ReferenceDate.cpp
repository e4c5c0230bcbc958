#include "Coding/ReferenceDate.h"

#include <cmath>

namespace corvane::coding {

namespace {

constexpr qint64 kEpochMsecsSince1970 = Q_INT64_C(978307200000);
// About 30 million years either way: far beyond any real date, and its milliseconds still fit a
// 64-bit integer.
constexpr double kLimitSeconds = 1e15;

} // namespace

QDateTime ReferenceDate::epoch() {
    return QDateTime::fromMSecsSinceEpoch(kEpochMsecsSince1970, Qt::UTC);
}

QDateTime ReferenceDate::distantPast() {
    return *dateFromSeconds(distantPastSeconds);
}

double ReferenceDate::secondsSince(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch() - kEpochMsecsSince1970) / 1000.0;
}

std::optional<QDateTime> ReferenceDate::dateFromSeconds(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimitSeconds)
        return std::nullopt;
    const qint64 msecs = qint64(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs + kEpochMsecsSince1970, Qt::UTC);
}

} // namespace corvane::coding
