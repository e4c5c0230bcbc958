/*
 * Chooses the location for a smart connection and later looks for a faster one. choose tries a
 * preset next choice, then a plan that needs no probing, then cached results for the network, and
 * only then measures through probe, which also fills the latencies and the cache. It remembers the
 * network it chose on, and lookForFasterLocation measures again only when the current network
 * differs from that one. Both are coroutines that the model may not outlive, so each wait is
 * followed by a check of a QPointer before members are used.
 */
#include "SmartLocation/SmartLocationModel.h"

#include "Probing/LocationProber.h"
#include "Probing/ProbeTarget.h"
#include "Probing/SmartLocation.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane {

// The prober and the network reader set here are defaults that the setters can replace. The clock
// is kept as a pointer, so it must outlive the model.
SmartLocationModel::SmartLocationModel(Preferences* preferences, CurrentWiFi currentWiFi,
                                       const QString& logSubsystem, Clock& clock, QObject* parent)
    : QObject(parent), m_prober(std::make_shared<LocationProber>()),
      m_currentNetwork([] { return PhysicalNetwork::current(); }), m_currentWiFi(std::move(currentWiFi)),
      m_preferences(preferences), m_log(logSubsystem, QStringLiteral("smart-location")),
      m_telemetry(logSubsystem, QStringLiteral("telemetry")), m_clock(&clock) {}

// A median of 20.4 gives 20 and one of 20.5 gives 21. Without a median the answer is none rather
// than 0, which would read as the fastest possible location.
std::optional<int> SmartLocationModel::roundTrip(const ProbeResult& result) {
    const auto median = SmartLocation::median(result.repliesMs);
    if (!median)
        return std::nullopt;
    return int(std::lround(*median));
}

QCoro::Task<std::optional<Location>> SmartLocationModel::choose(QList<Location> locations, bool freeOnly) {
    QPointer<SmartLocationModel> self(this);
    // Copied into the frame, so the callable stays alive during the wait even if setCurrentNetwork
    // replaces it or the model goes away.
    const CurrentNetwork currentNetwork = m_currentNetwork;
    const std::optional<PhysicalNetwork> network = co_await currentNetwork();
    if (!self)
        co_return std::nullopt;
    // This is the network that lookForFasterLocation compares with. An offer measured before this
    // choice no longer applies and is dropped.
    m_connectedNetwork = network;
    setFasterLocation(std::nullopt);

    if (m_nextChoice) {
        // The preset is taken out before it is looked up, so it serves one choice at most. If its
        // code is no longer listed, it is lost and the ordinary choice follows.
        const Location next = *std::exchange(m_nextChoice, std::nullopt);
        const bool listed = std::any_of(locations.cbegin(), locations.cend(),
                                        [&](const Location& location) { return location.code == next.code; });
        if (listed) {
            const auto measured = latency(next.code);
            // Recorded as nothing probed and the cache used, even when no latency is known for the
            // location.
            recordChoice(next, measured ? std::optional(measured->milliseconds) : std::nullopt, 0, true);
            co_return next;
        }
    }

    const SmartLocation::Plan plan = SmartLocation::plan(locations, freeOnly);
    // Nothing is measured on this path. A fallback without a location returns none and leaves the
    // last choice as it was.
    if (const auto* fallback = std::get_if<SmartLocation::Plan::Fallback>(&plan.value)) {
        if (fallback->location)
            recordChoice(*fallback->location, std::nullopt, 0, false);
        co_return fallback->location;
    }
    const QList<Location> candidates = std::get<SmartLocation::Plan::Probe>(plan.value).candidates;

    const std::optional<QString> key = co_await networkKey(network);
    if (!self)
        co_return std::nullopt;
    std::optional<ProbeResults> results;
    // Without a key there is nothing to look up, so the candidates are measured.
    if (key)
        results = m_cache.results(*key, m_clock->now());
    const bool cacheUsed = results.has_value();
    if (!cacheUsed) {
        results = co_await probe(candidates, network, key);
        if (!self)
            co_return std::nullopt;
    }

    const std::optional<Location> best = SmartLocation::bestPick(candidates, *results);
    if (!best)
        co_return std::nullopt; // a probe plan is never empty
    const auto result = results->constFind(best->code);
    // The pick may have no entry in the results or no replies. It is still chosen, and its round
    // trip is recorded as none.
    const std::optional<int> rttMs = result == results->cend() ? std::nullopt : roundTrip(*result);
    // Six candidates measured now are recorded as probed=6 and cache_used=false, while cached
    // results give probed=0 and cache_used=true.
    recordChoice(*best, rttMs, cacheUsed ? 0 : candidates.size(), cacheUsed);
    co_return best;
}

QCoro::Task<> SmartLocationModel::lookForFasterLocation(Location current, QList<Location> locations,
                                                        bool freeOnly) {
    QPointer<SmartLocationModel> self(this);
    const CurrentNetwork currentNetwork = m_currentNetwork;
    const std::optional<PhysicalNetwork> network = co_await currentNetwork();
    // Losing the network changes nothing here: the remembered one stays, so coming back to the
    // same network starts no new measurement.
    if (!self || !network || network == m_connectedNetwork)
        co_return;
    // Stored before measuring, so another call for the same network returns early while this one
    // is still waiting.
    m_connectedNetwork = network;

    const SmartLocation::Plan plan = SmartLocation::plan(locations, freeOnly);
    const auto* probePlan = std::get_if<SmartLocation::Plan::Probe>(&plan.value);
    if (!probePlan)
        co_return;
    QList<Location> measured = probePlan->candidates;
    const bool listed = std::any_of(measured.cbegin(), measured.cend(),
                                    [&](const Location& location) { return location.code == current.code; });
    // The connected location is measured too, so that the others are compared with it.
    if (!listed && current.probe)
        measured.append(current);

    // Always a fresh measurement: cached results may predate the change.
    const ProbeResults results = co_await probe(measured, network, std::nullopt);
    if (!self)
        co_return;
    // No suggestion means none is set here, which withdraws an earlier offer.
    setFasterLocation(SmartLocation::suggestion(current, locations, freeOnly, results));
    if (m_fasterLocation)
        m_log.notice(QStringLiteral("a faster location is available after a network change: %1"),
                     {platform::publicValue(m_fasterLocation->code)});
}

QCoro::Task<ProbeResults> SmartLocationModel::probe(QList<Location> locations,
                                                    std::optional<PhysicalNetwork> network,
                                                    std::optional<QString> key) {
    QPointer<SmartLocationModel> self(this);
    QList<ProbeTarget> targets;
    // Locations that give no probe target are left out, so the results can cover fewer codes than
    // were passed in.
    for (const Location& location : locations)
        if (auto target = ProbeTarget::fromLocation(location))
            targets.append(std::move(*target));

    // The shared pointer keeps the prober alive until its work ends, even if setProber replaces it
    // meanwhile.
    const std::shared_ptr<LatencyProbing> prober = m_prober;
    const ProbeResults results = co_await prober->probe(targets, network);
    // The caller still gets the measurements when the model is gone, but nothing is stored.
    if (!self)
        co_return results;

    // One time serves the latencies and the cache entry, so results of the same measurement age
    // together.
    const QDateTime now = m_clock->now();
    for (auto result = results.cbegin(); result != results.cend(); ++result) {
        // A location without replies keeps its earlier latency. The signal is sent once for each
        // location stored, not once for the whole measurement.
        if (const auto rtt = roundTrip(result.value())) {
            m_latencies.insert(result.key(), MeasuredLatency{*rtt, now});
            Q_EMIT latenciesChanged();
        }
    }

    if (!key) {
        key = co_await networkKey(network);
        if (!self)
            co_return results;
    }
    // Results for a network that has no key are returned but not cached.
    if (key)
        m_cache.store(results, *key, now);
    co_return results;
}

QCoro::Task<std::optional<QString>> SmartLocationModel::networkKey(std::optional<PhysicalNetwork> network) {
    if (!network)
        co_return std::nullopt;
    // The Wi-Fi name is asked for only on Wi-Fi, so other networks get their key without that
    // wait.
    if (network->interfaceType != QStringLiteral("wifi"))
        co_return network->networkKey(std::nullopt);
    const CurrentWiFi currentWiFi = m_currentWiFi;
    std::optional<WiFiNetwork> wifi;
    // The reader may be an empty function, and calling one would throw. With no reader or no
    // answer, the key is requested without a name.
    if (currentWiFi)
        wifi = co_await currentWiFi();
    co_return network->networkKey(wifi ? std::optional(wifi->ssid) : std::nullopt);
}

void SmartLocationModel::recordChoice(const Location& location, std::optional<int> rttMs, qint64 probed,
                                      bool cacheUsed) {
    // The time is part of the comparison in setLastChoice, so choosing the same location again
    // later still signals a change.
    setLastChoice(Choice{location, rttMs, m_clock->now()});
    m_telemetry.notice(QStringLiteral("smart_location_chosen code=%1 rtt_ms=%2 probed=%3 cache_used=%4"),
                       {platform::publicValue(location.code),
                        platform::publicValue(rttMs ? QString::number(*rttMs) : QStringLiteral("none")),
                        probed, cacheUsed});
}

// Each signal is sent only if there was something to clear. Dropping the remembered network means
// that any network found next counts as a change.
void SmartLocationModel::reset() {
    m_cache.clear();
    if (!m_latencies.isEmpty()) {
        m_latencies.clear();
        Q_EMIT latenciesChanged();
    }
    setLastChoice(std::nullopt);
    setFasterLocation(std::nullopt);
    m_nextChoice.reset();
    m_connectedNetwork.reset();
}

std::optional<MeasuredLatency> SmartLocationModel::latency(const QString& code) const {
    const auto found = m_latencies.constFind(code);
    if (found == m_latencies.cend())
        return std::nullopt;
    return *found;
}

QString SmartLocationModel::title() {
    return QStringLiteral("Smart location");
}

// Gives for example "Fastest from here: Norway, 23 ms", and leaves out the figure when the choice
// has no round trip.
QString SmartLocationModel::subtitle() const {
    if (!m_lastChoice)
        return QStringLiteral("Picks the fastest location when you connect");
    QString text = QStringLiteral("Fastest from here: ") + m_lastChoice->location.country;
    if (m_lastChoice->rttMs)
        text += QStringLiteral(", ") + QString::number(*m_lastChoice->rttMs) + QStringLiteral(" ms");
    return text;
}

void SmartLocationModel::setFasterLocation(std::optional<Location> location) {
    // Repeating the same offer, or clearing when there is none, sends no signal.
    if (location == m_fasterLocation)
        return;
    m_fasterLocation = std::move(location);
    Q_EMIT fasterLocationChanged();
}

void SmartLocationModel::setLastChoice(std::optional<Choice> choice) {
    if (choice == m_lastChoice)
        return;
    m_lastChoice = std::move(choice);
    Q_EMIT lastChoiceChanged();
}

} // namespace corvane
