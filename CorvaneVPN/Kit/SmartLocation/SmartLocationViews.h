#pragma once

#include "Kit/Primitives/Card.h"
#include "Kit/SmartLocation/SmartLocationDecisions.h"
#include "Kit/Support/TimerSource.h"
#include "Kit/Text/Text.h"
#include "Type/Radius.h"

#include <functional>
#include <memory>

namespace corvane {

class CorvaneVPNButton;
class PlainButton;
class ActiveStatus;

// Metrics of the smart-location cards.
struct SmartLocationStyle {
    static constexpr Corvane::Radius::CardPreset kCard{0, Corvane::Radius::card};
    static constexpr int kSpacing = 14;
    static constexpr int kHorizontalInset = 16;
    static constexpr int kVerticalInset = 12;
    static constexpr qreal kTileSize = 32;
    static constexpr int kTitleSpacing = 2;
    static constexpr qreal kTitleSize = 14;
    static constexpr qreal kConnectHeight = 30;
    static constexpr int kTrailingMinWidth = 104;
    // The faster-location notice.
    static constexpr int kFasterSpacing = 10;
    static constexpr int kFasterTextSpacing = 4;
    static constexpr int kFasterButtonSpacing = 14;
    static constexpr int kFasterButtonTopInset = 2;
    static constexpr int kFasterInset = 14;
    static constexpr qreal kFasterSymbolSize = 16;
    static constexpr qreal kFasterTitleSize = 14;
    static constexpr qreal kFasterTextSize = 13;
    static constexpr qreal kFasterFillOpacity = 0.7;
    static constexpr qreal kFasterBorderOpacity = 0.3;
    static constexpr qreal kLatencySize = 12;
};

// The card offering the smart location as a connect target: a bolt tile, the model's title and
// subtitle, and "Connect", or the connection state while the smart target is active.
class SmartLocationCard : public Card {
    Q_OBJECT
public:
    SmartLocationCard(const SmartLocationCardValues& values, std::function<void()> connectAction,
                      QWidget* parent = nullptr);

    void setValues(const SmartLocationCardValues& values);
    const SmartLocationCardValues& values() const { return m_values; }
    CorvaneVPNButton* connectButton() const { return m_connect; }
    // The check mark and "Connected" or "Connecting" while active; null otherwise.
    ActiveStatus* activeStatus() const { return m_state; }

private:
    SmartLocationCardValues m_values;
    Text* m_title;
    Text* m_subtitle;
    CorvaneVPNButton* m_connect;
    ActiveStatus* m_state = nullptr;
    QWidget* m_trailing;
};

// The notice that a faster location was found for this network, with "Switch" and "Dismiss".
class FasterLocationCard : public QWidget {
    Q_OBJECT
public:
    FasterLocationCard(const QString& displayName, std::function<void()> switchAction,
                       std::function<void()> dismiss, QWidget* parent = nullptr);

    Text* message() const { return m_message; }
    void setDisplayName(const QString& displayName);
    PlainButton* switchButton() const { return m_switch; }
    PlainButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Text* m_message;
    PlainButton* m_switch;
    PlainButton* m_dismiss;
};

// The small monospaced latency figure beside a location; nothing (and no room) without a reading.
// It looks again at the age every 60 seconds and dims once the reading is 600 seconds old.
class LatencyText : public Text {
    Q_OBJECT
public:
    explicit LatencyText(std::optional<LatencyReading> latency = std::nullopt, QWidget* parent = nullptr);

    void setLatency(std::optional<LatencyReading> latency);
    // Tests give a timer source they drive by hand; the system's by default.
    void setTimerSource(TimerSource* source);
    LatencyPresentation presentation() const { return m_shown; }

protected:
    bool event(QEvent* event) override;

private:
    void redraw();

    std::optional<LatencyReading> m_latency;
    LatencyPresentation m_shown;
    TimerSource* m_timers = &TimerSource::system();
    std::unique_ptr<PendingTimer> m_next;
};

} // namespace corvane
