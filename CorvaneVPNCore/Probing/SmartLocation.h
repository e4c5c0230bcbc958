#pragma once

#include "Models/Location.h"
#include "Probing/ProbeResult.h"
#include "Support/ValueHash.h"

#include <QList>

#include <optional>
#include <variant>

// The automatic choice of a location: which locations to probe, how a probed one scores (lower
// is better, in weighted milliseconds of round-trip time), which is best, and when a network
// change makes another location worth suggesting. Pure functions; no state, no input or output.
namespace corvane::SmartLocation {

inline constexpr qsizetype maxCandidates = 6;
inline constexpr double degradedPenaltyMs = 50.0;
inline constexpr double suggestionRatio = 0.5;

struct Plan {
    // Probe these candidates, nearest and least loaded first (1 to 6 of them).
    struct Probe {
        QList<Location> candidates;
        bool operator==(const Probe&) const = default;
    };
    // Nothing can be probed: use this location without probing, or none at all.
    struct Fallback {
        std::optional<Location> location;
        bool operator==(const Fallback&) const = default;
    };

    std::variant<Probe, Fallback> value;

    bool operator==(const Plan&) const = default;
};

Plan plan(const QList<Location>& locations, bool freeOnly);
std::optional<double> median(QList<double> values);
double loadFactor(int load);
// Nothing when the result holds no reply.
std::optional<double> score(const Location& location, const ProbeResult& result);
// The best-scoring candidate with a result; the first candidate when none has one.
std::optional<Location> bestPick(const QList<Location>& candidates, const ProbeResults& results);
std::optional<Location> choose(const QList<Location>& locations, bool freeOnly, const ProbeResults& results);
// A location so much faster than `current` (probed in the same measurement) that switching is
// worth offering; nothing otherwise.
std::optional<Location> suggestion(const Location& current, const QList<Location>& locations, bool freeOnly,
                                   const ProbeResults& results);

inline size_t qHash(const Plan& plan, size_t seed = 0) {
    if (const auto* probe = std::get_if<Plan::Probe>(&plan.value))
        return hashFields(seed, 0, probe->candidates);
    return hashFields(seed, 1, std::get<Plan::Fallback>(plan.value).location);
}

} // namespace corvane::SmartLocation
