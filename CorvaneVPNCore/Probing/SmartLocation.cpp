/*
 * Picks a location in two steps around a probing. plan() narrows the list to a few locations worth
 * probing, or falls back to one that can be brought up; bestPick() then ranks the candidates by
 * score(), a median round-trip time weighted by load. choose() chains the two, while suggestion()
 * compares the winner with the location in use. Both run plan() again, so their results should
 * come from a probing of the same list with the same freeOnly.
 */
#include "Probing/SmartLocation.h"

#include <algorithm>
#include <limits>

namespace corvane::SmartLocation {

namespace {

// With freeOnly, freeCapacity alone decides; limitedCapacity admits a location only without it.
bool canTakeConnection(const Location& location, bool freeOnly) {
    if (freeOnly)
        return location.freeCapacity == Location::Capacity::ready;
    return location.capacity == Location::Capacity::ready || location.limitedCapacity;
}

bool canBeBroughtUp(const Location& location) {
    return location.capacity == Location::Capacity::starting ||
           location.capacity == Location::Capacity::onDemand;
}

} // namespace

Plan plan(const QList<Location>& locations, bool freeOnly) {
    QList<Location> eligible;
    for (const Location& location : locations)
        if (location.status != Location::Status::maintenance && (!freeOnly || location.freeTier))
            eligible.append(location);

    QList<Location> candidates;
    // A location without a probe endpoint is dropped here but can still be the fallback below if
    // it is starting or on demand.
    for (const Location& location : eligible)
        if (location.probe && canTakeConnection(location, freeOnly))
            candidates.append(location);

    if (!candidates.isEmpty()) {
        // Load bands compare in their declared order: low, medium, high.
        std::stable_sort(candidates.begin(), candidates.end(), [](const Location& a, const Location& b) {
            // Distance decides and load only breaks ties: rank 1 with high load goes before rank 2
            // with low load. The stable sort leaves full ties in list order.
            return std::pair(a.distanceRank, int(a.load)) < std::pair(b.distanceRank, int(b.load));
        });
        // Cut only after sorting, so that the nearest ones remain.
        if (candidates.size() > maxCandidates)
            candidates.resize(maxCandidates);
        return Plan{Plan::Probe{candidates}};
    }

    QList<Location> startable;
    for (const Location& location : eligible)
        if (canBeBroughtUp(location))
            startable.append(location);
    std::stable_sort(startable.begin(), startable.end(),
                     [](const Location& a, const Location& b) { return a.distanceRank < b.distanceRank; });
    return Plan{Plan::Fallback{startable.isEmpty() ? std::nullopt : std::optional(startable.first())}};
}

std::optional<double> median(QList<double> values) {
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n % 2 == 1)
        return values[n / 2];
    // With an even count the two middle values are averaged: 20, 30, 40 and 90 give 35.
    return (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

// Each band includes its lower bound: 49 gives 1.0, 50 gives 1.15 and 80 gives 1.4.
double loadFactor(int load) {
    if (load < 50)
        return 1.0;
    if (load < 80)
        return 1.15;
    return 1.4;
}

std::optional<double> score(const Location& location, const ProbeResult& result) {
    const auto m = median(result.repliesMs);
    if (!m)
        return std::nullopt;
    const double factor = result.load ? loadFactor(*result.load) : 1.0;
    const double penalty = location.status == Location::Status::degraded ? degradedPenaltyMs : 0.0;
    // The penalty is added after the weighting, so load doesn't scale it: a degraded location with
    // a median of 40 ms and a load of 60 scores 40 * 1.15 + 50 = 96.
    return *m * factor + penalty;
}

std::optional<Location> bestPick(const QList<Location>& candidates, const ProbeResults& results) {
    if (candidates.isEmpty())
        return std::nullopt;
    const Location* best = nullptr;
    double bestScore = 0;
    for (const Location& candidate : candidates) {
        const auto result = results.constFind(candidate.code);
        if (result == results.cend())
            continue;
        // Probed but silent still beats never probed.
        const double s = score(candidate, *result).value_or(std::numeric_limits<double>::infinity());
        // The first candidate with a result is taken even at infinity. After that only a strictly
        // lower score wins, so on a tie the earlier candidate stays.
        if (!best || bestScore > s) {
            best = &candidate;
            bestScore = s;
        }
    }
    return best ? *best : candidates.first();
}

std::optional<Location> choose(const QList<Location>& locations, bool freeOnly, const ProbeResults& results) {
    const Plan p = plan(locations, freeOnly);
    if (const auto* fallback = std::get_if<Plan::Fallback>(&p.value))
        return fallback->location;
    return bestPick(std::get<Plan::Probe>(p.value).candidates, results);
}

std::optional<Location> suggestion(const Location& current, const QList<Location>& locations, bool freeOnly,
                                   const ProbeResults& results) {
    const Plan p = plan(locations, freeOnly);
    const auto* probe = std::get_if<Plan::Probe>(&p.value);
    if (!probe)
        return std::nullopt;
    const auto best = bestPick(probe->candidates, results);
    if (!best || best->code == current.code || results.isEmpty())
        return std::nullopt;
    const auto bestResult = results.constFind(best->code);
    const auto currentResult = results.constFind(current.code);
    // Both locations need a result; current is not necessarily among the candidates, so it may
    // have none.
    if (bestResult == results.cend() || currentResult == results.cend())
        return std::nullopt;
    const auto bestScore = score(*best, *bestResult);
    const auto currentScore = score(current, *currentResult);
    // A silent location has no score here, so it leads to no suggestion. Against a current score
    // of 100 the best must be below 50; exactly 50 is not enough.
    if (!bestScore || !currentScore || !(*bestScore < *currentScore * suggestionRatio))
        return std::nullopt;
    return best;
}

} // namespace corvane::SmartLocation
