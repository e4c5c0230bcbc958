#pragma once

#include "Color/Color.h"
#include "Color/Palette.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// What the smart-location cards and the latency figure show. The views take plain values that the
// page reads from the application model; the decisions here need no widgets.
namespace corvane {

// The connection states the cards tell apart.
enum class SmartConnection { connecting, connected, failed, disconnected, reconnecting };

// What the smart card shows: the smart-location model's two texts, whether the model's connect
// target is the smart one, and the connection state.
struct SmartLocationCardValues {
    QString title;
    QString subtitle;
    bool targetIsSmart = false;
    SmartConnection connection = SmartConnection::disconnected;
    friend bool operator==(const SmartLocationCardValues&, const SmartLocationCardValues&) = default;
};

// Active - showing the state instead of "Connect" - while the target is smart and the connection
// is connecting, connected or reconnecting.
bool smartLocationCardActive(const SmartLocationCardValues& values);

// "<display name> is faster from this network."
QString fasterLocationMessage(const QString& displayName);

// A latency measured to a location.
struct LatencyReading {
    int milliseconds = 0;
    QDateTime measuredAt;
    friend bool operator==(const LatencyReading&, const LatencyReading&) = default;
};

struct LatencyPresentation {
    static constexpr std::chrono::seconds kStaleAfter{600};
    static constexpr std::chrono::seconds kRedrawEvery{60};

    bool visible = false;
    QString text;                                    // "42 ms"
    bool stale = false;                              // 600 s or more old
    Color color = Corvane::Palette::mutedForeground; // faint when stale, muted when fresh
    QString accessibleLabel;                         // the text, plus ", measured a while ago" when stale
    friend bool operator==(const LatencyPresentation&, const LatencyPresentation&) = default;
};
LatencyPresentation latencyPresentation(const std::optional<LatencyReading>& latency, const QDateTime& now);

} // namespace corvane
