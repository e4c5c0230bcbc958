#pragma once

#include "TrustedNetworks/WiFiNetwork.h"

#include "Log/Logger.h"
#include "Models/Location.h"
#include "Probing/LatencyProbing.h"
#include "Probing/MeasuredLatency.h"
#include "Probing/PhysicalNetwork.h"
#include "Probing/SmartLocationCache.h"
#include "Support/Clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class Preferences;

// The automatic choice of a location on the application's side: measures the candidates from the
// current physical network when a smart connection starts, and again after each change of network
// while it is up, offering a location that is clearly faster. Keeps each network's results for
// ten minutes, the latest latency per location and the last choice. Lives on the main thread;
// nothing fails and nothing is persisted.
class SmartLocationModel : public QObject {
    Q_OBJECT
public:
    struct Choice {
        Location location;
        std::optional<int> rttMs;
        QDateTime chosenAt;

        bool operator==(const Choice&) const = default;
    };

    using Latencies = QHash<QString, MeasuredLatency>;
    using CurrentNetwork = std::function<QCoro::Task<std::optional<PhysicalNetwork>>()>;
    using CurrentWiFi = std::function<QCoro::Task<std::optional<WiFiNetwork>>()>;

    // Probes with the connection engine's prober and reads the physical network from the system;
    // `currentWiFi` and `logSubsystem` come from the application platform.
    SmartLocationModel(Preferences* preferences, CurrentWiFi currentWiFi, const QString& logSubsystem,
                       Clock& clock = systemClock(), QObject* parent = nullptr);

    const std::optional<Choice>& lastChoice() const { return m_lastChoice; }
    const Latencies& latencies() const { return m_latencies; }
    const std::optional<Location>& fasterLocation() const { return m_fasterLocation; }
    const std::optional<PhysicalNetwork>& connectedNetwork() const { return m_connectedNetwork; }
    void setConnectedNetwork(std::optional<PhysicalNetwork> network) {
        m_connectedNetwork = std::move(network);
    }
    const std::optional<Location>& nextChoice() const { return m_nextChoice; }
    // Taken by the next choice without measuring, while the list still holds its code.
    void setNextChoice(std::optional<Location> location) { m_nextChoice = std::move(location); }
    void setFasterLocation(std::optional<Location> location);
    const SmartLocationCache& cache() const { return m_cache; }
    Preferences* preferences() const { return m_preferences; }

    void setProber(std::shared_ptr<LatencyProbing> prober) { m_prober = std::move(prober); }
    void setCurrentNetwork(CurrentNetwork currentNetwork) { m_currentNetwork = std::move(currentNetwork); }

    // The location to connect a smart target to; nothing only when no location can be used.
    QCoro::Task<std::optional<Location>> choose(QList<Location> locations, bool freeOnly);
    // After a change of the physical network: measures afresh and offers a clearly faster
    // location in fasterLocation, or clears the offer.
    QCoro::Task<> lookForFasterLocation(Location current, QList<Location> locations, bool freeOnly);
    // Results by code, with and without replies; caches them under the key (or the network's own).
    QCoro::Task<ProbeResults> probe(QList<Location> locations, std::optional<PhysicalNetwork> network,
                                    std::optional<QString> key);
    // Wi-Fi networks are told apart by name, any other by its interface.
    QCoro::Task<std::optional<QString>> networkKey(std::optional<PhysicalNetwork> network);
    void recordChoice(const Location& location, std::optional<int> rttMs, qint64 probed, bool cacheUsed);

    // Forgets everything, as after a sign-out.
    void reset();
    std::optional<MeasuredLatency> latency(const QString& code) const;
    void dismissFasterLocation() { setFasterLocation(std::nullopt); }

    static QString title();
    QString subtitle() const;

    // Milliseconds of a result's median reply, halves rounded away from zero; nothing without replies.
    static std::optional<int> roundTrip(const ProbeResult& result);

Q_SIGNALS:
    void lastChoiceChanged();
    void latenciesChanged();
    void fasterLocationChanged();

private:
    void setLastChoice(std::optional<Choice> choice);

    std::optional<Choice> m_lastChoice;
    Latencies m_latencies;
    std::optional<Location> m_fasterLocation;
    std::shared_ptr<LatencyProbing> m_prober;
    CurrentNetwork m_currentNetwork;
    CurrentWiFi m_currentWiFi;
    Preferences* m_preferences;
    SmartLocationCache m_cache;
    std::optional<PhysicalNetwork> m_connectedNetwork;
    std::optional<Location> m_nextChoice;
    platform::Logger m_log;
    platform::Logger m_telemetry;
    Clock* m_clock;
};

} // namespace corvane
