#pragma once

#include "Probing/ProbeResult.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace corvane {

// Probe results kept per network key for ten minutes, so that staying on one network needs no
// new measurement and results from one network are never used on another. Dates are passed in.
struct SmartLocationCache {
    struct Entry {
        ProbeResults results;
        QDateTime probedAt;

        bool operator==(const Entry&) const = default;
    };

    static constexpr std::chrono::seconds maxAge{600};

    QHash<QString, Entry> entries;

    // The results stored under the key while they are fresh (a date ahead of `now` counts as fresh).
    std::optional<ProbeResults> results(const QString& networkKey, const QDateTime& now) const;
    // Drops what is no longer fresh at `now`, then stores the results under the key, dated `now`.
    void store(const ProbeResults& results, const QString& networkKey, const QDateTime& now);
    void clear();

    bool operator==(const SmartLocationCache&) const = default;

private:
    static bool isFresh(const Entry& entry, const QDateTime& now);
};

} // namespace corvane
