#pragma once

#include <QDateTime>

#include <chrono>

namespace corvane {

// A span of time in seconds with a fraction, as the connection rules count it.
using TimeInterval = std::chrono::duration<double>;

// The date an interval after (or, when negative, before) a date, kept to the millisecond as
// QDateTime is. An interval too large for any calendar, infinity included, gives a date millions
// of years away in its direction rather than overflowing; not-a-number adds nothing.
QDateTime addingInterval(const QDateTime& date, TimeInterval interval);

// `to` − `from`: positive when `to` is later.
TimeInterval intervalBetween(const QDateTime& from, const QDateTime& to);

// The date a number of seconds since 1970-01-01 00:00:00 UTC names, under the same bounds as
// addingInterval; and the reverse.
QDateTime dateFromSecondsSince1970(double seconds);
double secondsSince1970(const QDateTime& date);

} // namespace corvane
