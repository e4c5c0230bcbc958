/*
 * Answers lookups from a hash of dated entries, judging age against the time the caller passes in.
 * Expired entries are ignored by lookups but stay in the hash until the next store.
 */
#include "Probing/SmartLocationCache.h"

namespace corvane {

bool SmartLocationCache::isFresh(const Entry& entry, const QDateTime& now) {
    // Strictly less: an entry 599999 ms old is fresh, one of exactly 600000 ms is not.
    return entry.probedAt.msecsTo(now) < std::chrono::milliseconds(maxAge).count();
}

std::optional<ProbeResults> SmartLocationCache::results(const QString& networkKey,
                                                        const QDateTime& now) const {
    const auto entry = entries.constFind(networkKey);
    if (entry == entries.cend() || !isFresh(*entry, now))
        return std::nullopt;
    return entry->results;
}

void SmartLocationCache::store(const ProbeResults& results, const QString& networkKey, const QDateTime& now) {
    entries.removeIf([&](const auto& entry) { return !isFresh(entry.value(), now); });
    entries.insert(networkKey, Entry{results, now});
}

void SmartLocationCache::clear() {
    entries.clear();
}

} // namespace corvane
