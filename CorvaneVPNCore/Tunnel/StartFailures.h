#pragma once

// Recent failed tunnel starts, kept in the app-group defaults: the extension records and clears,
// the application counts. Stored as seconds since 1970, oldest first, at most five.

#include <QDateTime>
#include <QList>

#include <chrono>

namespace corvane::platform {
class Defaults;
}

namespace corvane::StartFailures {

inline constexpr std::chrono::seconds window{600}; // a failure counts while younger than this
inline constexpr qsizetype limit = 5;

// Each operation takes the store, absent when the app-group suite is unavailable.
QList<double> recent(const platform::Defaults* defaults, const QDateTime& now);
qsizetype count(const platform::Defaults* defaults, const QDateTime& now);
void record(platform::Defaults* defaults, const QDateTime& now);
void clear(platform::Defaults* defaults);

} // namespace corvane::StartFailures
