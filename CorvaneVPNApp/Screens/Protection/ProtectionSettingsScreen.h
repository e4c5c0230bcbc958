#pragma once

#include "Screens/Protection/ProtectionDecisions.h"
#include "Screens/ScreenModel.h"

#include "Models/Protection.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class AppModel;
class Clock;
class ClockTimer;
class Preferences;
class ProtectionModel;

// The ad blocker's switch: whether it shows, whether the plan locks it, and its state.
struct AdBlockerShown {
    bool shown = false;
    // The plan doesn't include it: the switch can't be changed and the plans are offered.
    bool locked = false;
    bool on = false;
    // Not while a change of it is being saved.
    bool enabled = true;
    QString detail;
    bool operator==(const AdBlockerShown&) const = default;
};

// The phishing level's menu and the lines under it.
struct PhishingLevelShown {
    QList<PhishingProtection> offered;
    PhishingProtection level = PhishingProtection::standard;
    // Not while a level is being saved.
    bool enabled = true;
    QString caption;
    // "Required by Acme: at least Standard."
    std::optional<QString> requiredBy;
    // Strict was asked for and Standard applies.
    bool downgraded = false;
    bool operator==(const PhishingLevelShown&) const = default;
};

// The pause: the line of a running one with its time left, or the button, or neither.
struct ProtectionPauseShown {
    ProtectionDecisions::PauseArea area = ProtectionDecisions::PauseArea::nothing;
    QString pausedText;
    bool operator==(const ProtectionPauseShown&) const = default;
};

// What the protection tab shows and the changes it makes: the ad blocker, the phishing level with
// a team's minimum, a pause, the recent-blocks opt-in, and the last outcome of a change, which
// stays six seconds or until the tab is left. Without protection settings on this computer it
// shows one line instead. A pause runs on the model's time, so its time left is measured on the
// clock the model keeps (a still picture's fixed instant has no say in it).
class ProtectionSettingsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> placeholder READ placeholder NOTIFY placeholderChanged)
    Q_PROPERTY(AdBlockerShown adBlocker READ adBlocker NOTIFY adBlockerChanged)
    Q_PROPERTY(PhishingLevelShown level READ level NOTIFY levelChanged)
    Q_PROPERTY(ProtectionPauseShown pause READ pause NOTIFY pauseChanged)
    Q_PROPERTY(bool showRecentBlocks READ showRecentBlocks NOTIFY showRecentBlocksChanged)
    Q_PROPERTY(std::optional<QString> message READ message NOTIFY messageChanged)
public:
    ProtectionSettingsScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    explicit ProtectionSettingsScreen(AppModel& model, QObject* parent = nullptr);
    ~ProtectionSettingsScreen() override;

    static constexpr int kMessageSeconds = 6;
    static constexpr int kCountdownSeconds = 30;

    std::optional<QString> placeholder() const { return m_placeholder; }
    AdBlockerShown adBlocker() const { return m_adBlocker; }
    PhishingLevelShown level() const { return m_level; }
    ProtectionPauseShown pause() const { return m_pause; }
    bool showRecentBlocks() const { return m_showRecentBlocks; }
    std::optional<QString> message() const { return m_message; }

    bool savingAdFilter() const { return m_savingAdFilter; }
    bool savingLevel() const { return m_savingLevel; }

    void setAdFilter(bool on);
    // Off asks first (turnOffAsked); another level is saved.
    void chooseLevel(PhishingProtection level);
    void turnOff();
    void pauseFor(qint64 minutes);
    void resume();
    void setShowRecentBlocks(bool on);
    // Leaving the tab takes a shown outcome away at once.
    void leave();

Q_SIGNALS:
    void placeholderChanged();
    void adBlockerChanged();
    void levelChanged();
    void pauseChanged();
    void showRecentBlocksChanged();
    void messageChanged();
    // Turning phishing protection off waits for the person's yes.
    void turnOffAsked();
    // A save of the ad blocker or the level ended, well or not.
    void saveFinished();

private:
    void update() override;
    void followMessage();
    QCoro::Task<> savingAdFilter(bool on);
    QCoro::Task<> savingLevel(PhishingProtection level);
    QCoro::Task<> awaiting(QCoro::Task<> work);

    AppModel& m_model;
    ProtectionModel& m_protection;
    Preferences& m_preferences;
    Clock& m_clock;
    bool m_savingAdFilter = false;
    bool m_savingLevel = false;
    // The outcome shown and its six seconds.
    std::optional<QString> m_expiring;
    std::unique_ptr<ClockTimer> m_expiry;
    // Moves the pause's time left on while it shows.
    std::unique_ptr<ClockTimer> m_countdown;

    Q_OBJECT_BINDABLE_PROPERTY(ProtectionSettingsScreen, std::optional<QString>, m_placeholder,
                               &ProtectionSettingsScreen::placeholderChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProtectionSettingsScreen, AdBlockerShown, m_adBlocker,
                               &ProtectionSettingsScreen::adBlockerChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProtectionSettingsScreen, PhishingLevelShown, m_level,
                               &ProtectionSettingsScreen::levelChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProtectionSettingsScreen, ProtectionPauseShown, m_pause,
                               &ProtectionSettingsScreen::pauseChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProtectionSettingsScreen, bool, m_showRecentBlocks,
                               &ProtectionSettingsScreen::showRecentBlocksChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProtectionSettingsScreen, std::optional<QString>, m_message,
                               &ProtectionSettingsScreen::messageChanged)
};

} // namespace corvane
