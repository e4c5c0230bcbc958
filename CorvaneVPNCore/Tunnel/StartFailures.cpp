/*
 * Keeps the times of recent start failures in the defaults, as seconds since 1970, oldest first.
 * recent() filters by age without writing back; record() builds on its result, so outdated times
 * leave the store with the next failure. Without defaults there are no failures and nothing is
 * stored.
 */
#include "Tunnel/StartFailures.h"

#include "Support/SharedNames.h"

#include <Defaults/Defaults.h>

namespace corvane::StartFailures {

namespace {

double secondsSince1970(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<double> recent(const platform::Defaults* defaults, const QDateTime& now) {
    if (!defaults)
        return {};
    const std::optional<QVariantList> stored = defaults->array(SharedNames::startFailures);
    if (!stored)
        return {};
    const double nowSeconds = secondsSince1970(now);
    const double windowSeconds = double(window.count());
    QList<double> out;
    for (const QVariant& element : *stored) {
        // One foreign element spoils the whole list: it was not written by us.
        if (!isNumber(element))
            return {};
        const double t = element.toDouble();
        // An age equal to the window is already too old. A time later than now gives a negative
        // age and is kept.
        if (nowSeconds - t < windowSeconds)
            out.append(t);
    }
    return out;
}

qsizetype count(const platform::Defaults* defaults, const QDateTime& now) {
    return recent(defaults, now).size();
}

void record(platform::Defaults* defaults, const QDateTime& now) {
    if (!defaults)
        return;
    QList<double> times = recent(defaults, now);
    times.append(secondsSince1970(now));
    // The new time is last, so cutting from the front drops the oldest: with a limit of 3, four
    // times become the last three.
    if (times.size() > limit)
        times = times.mid(times.size() - limit);
    QVariantList stored;
    for (double t : times)
        stored.append(t);
    defaults->set(stored, SharedNames::startFailures);
    // The application reads the count as soon as it hears of the failure: it must be on disk first.
    defaults->synchronize();
}

void clear(platform::Defaults* defaults) {
    if (defaults)
        defaults->removeObject(SharedNames::startFailures);
}

} // namespace corvane::StartFailures
