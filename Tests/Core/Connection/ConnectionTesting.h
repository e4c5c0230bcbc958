#pragma once

// Dates relative to one instant, and readable connection states in test failures.

#include "Coding/TunnelCoding.h"
#include "Connection/ConnectionState.h"
#include "Support/TimeInterval.h"

#include <QDateTime>

#include <ostream>

namespace corvane::test {

// 2026-03-05 12:00:00 UTC.
inline QDateTime T() {
    return QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
}

// T plus a number of seconds with a fraction.
inline QDateTime at(double seconds) {
    return addingInterval(T(), TimeInterval(seconds));
}

} // namespace corvane::test

namespace corvane {

inline void PrintTo(const ConnectionState& state, std::ostream* os) {
    const QJsonValue json = coding::encodeJson(state);
    *os << coding::serializeJson(json).toStdString();
}

} // namespace corvane
