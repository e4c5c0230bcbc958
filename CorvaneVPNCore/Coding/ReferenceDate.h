#pragma once

#include <QDateTime>

#include <optional>

namespace corvane::coding {

// The platform numbers dates as seconds, with fraction, since 2001-01-01 00:00:00 UTC. Records
// shared between our programs through the app group carry dates in that form.
namespace ReferenceDate {

// 2001-01-01 00:00:00 UTC.
QDateTime epoch();

// The platform's "distant past", the first instant of year 1 in the Julian calendar, in seconds
// since the epoch. The application and the widget host both stamp shared records with it, so it
// is fixed here once.
inline constexpr double distantPastSeconds = -63114076800.0;
QDateTime distantPast();

// Seconds since the epoch, kept to the millisecond as QDateTime is.
double secondsSince(const QDateTime& date);
// The instant a number of seconds names, rounded to the millisecond; absent when the number is
// not finite or lies beyond any date.
std::optional<QDateTime> dateFromSeconds(double seconds);

} // namespace ReferenceDate

} // namespace corvane::coding
