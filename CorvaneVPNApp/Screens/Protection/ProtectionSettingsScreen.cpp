/*
 * Keeps the protection settings page in step with the models and passes the user's choices back to
 * them. Changes in the followed models lead to update(), which rebuilds the shown values, while
 * outcome messages take their own path through followMessage() and expire on a timer. Saving the
 * ad filter or the level sets a flag that disables its control until the work ends. A second timer
 * refreshes the remaining time while protection is paused.
 */
#include "Screens/Protection/ProtectionSettingsScreen.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"

#include "Support/Clock.h"

#include <chrono>

namespace corvane {

namespace D = ProtectionDecisions;

ProtectionSettingsScreen::ProtectionSettingsScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_protection(model.protection()),
      m_preferences(model.preferences()), m_clock(clock), m_expiry(clock.makeTimer()),
      m_countdown(clock.makeTimer()) {
    m_expiry->setSingleShot(true);
    connect(m_expiry.get(), &ClockTimer::timeout, this, [this] {
        // Clears only the message this timer was started for, so a newer one isn't cut short. The
        // first test matters because two empty optionals compare equal.
        if (m_expiring && m_protection.message() == m_expiring)
            m_protection.setMessage(std::nullopt);
    });
    follow(&model);
    follow(&m_protection);
    follow(&m_preferences);
    // Each tick leads to another update(), which words the remaining pause time anew.
    follow(m_countdown.get(), &ClockTimer::timeout);
    // An outcome is news: it shows at once and starts its six seconds.
    connect(&m_protection, &ProtectionModel::messageChanged, this, &ProtectionSettingsScreen::followMessage);
    updateNow();
    // Picks up a message that was already in the model before the connection was made.
    followMessage();
}

ProtectionSettingsScreen::ProtectionSettingsScreen(AppModel& model, QObject* parent)
    : ProtectionSettingsScreen(model, systemClock(), parent) {}

ProtectionSettingsScreen::~ProtectionSettingsScreen() = default;

void ProtectionSettingsScreen::update() {
    const ProtectionModel& protection = m_protection;
    // Without device settings only the placeholder is refreshed; the other shown values keep their
    // last state, so the page must look at the placeholder first.
    if (!protection.hasDeviceProtection()) {
        m_placeholder = D::placeholderText(m_model.user().has_value());
        m_countdown->stop();
        return;
    }
    m_placeholder = std::nullopt;

    const ProtectionModel::AdBlocker adBlocker = protection.adBlocker();
    const bool locked = adBlocker == ProtectionModel::AdBlocker::locked;
    // The switch is off limits both when the plan locks it and while an earlier change is being
    // saved.
    m_adBlocker =
        AdBlockerShown{adBlocker != ProtectionModel::AdBlocker::hidden, locked, protection.adFilter(),
                       !locked && !m_savingAdFilter, D::adBlockerDetail(locked)};

    const std::optional<ProtectionEnforcement> applied = protection.enforcement();
    const PhishingProtection level = protection.level();
    m_level = PhishingLevelShown{D::offeredLevels(applied),
                                 level,
                                 !m_savingLevel,
                                 D::levelCaption(level),
                                 applied ? std::optional(D::requiredByText(*applied)) : std::nullopt,
                                 protection.downgraded()};

    const std::optional<QDateTime> pausedUntil = protection.pausedUntil();
    const D::PauseArea area = D::pauseArea(pausedUntil, protection.pauseBlockedReason());
    // Reading *pausedUntil relies on pauseArea() answering paused only when that value is set.
    m_pause = ProtectionPauseShown{
        area, area == D::PauseArea::paused ? D::pausedText(*pausedUntil, m_clock.now()) : QString()};
    if (area == D::PauseArea::paused) {
        // A running countdown is left alone, since update() also runs for unrelated changes and a
        // restart would push the next tick back each time.
        if (!m_countdown->isActive())
            m_countdown->start(std::chrono::seconds(kCountdownSeconds));
    } else {
        m_countdown->stop();
    }

    m_showRecentBlocks = m_preferences.showRecentBlocks();
}

void ProtectionSettingsScreen::followMessage() {
    const std::optional<QString>& message = m_protection.message();
    m_message = message;
    // The time starts only for a text that differs from the one being timed; the same text
    // signalled again doesn't extend it. Once the message is gone, m_expiring is reset, so that
    // the same text can later start a full period of its own.
    if (message && message != m_expiring) {
        m_expiring = message;
        m_expiry->start(std::chrono::seconds(kMessageSeconds));
    } else if (!message) {
        m_expiring.reset();
        m_expiry->stop();
    }
}

// Takes the timed message away with the page, so it isn't still there on the next visit; a message
// that isn't the timed one is left alone.
void ProtectionSettingsScreen::leave() {
    if (m_expiring && m_protection.message() == m_expiring)
        m_protection.setMessage(std::nullopt);
}

void ProtectionSettingsScreen::setAdFilter(bool on) {
    start(savingAdFilter(on));
}

void ProtectionSettingsScreen::chooseLevel(PhishingProtection level) {
    switch (D::levelChoice(level, m_protection.level())) {
    case D::LevelChoice::nothing:
        return;
    // Nothing is saved yet: the page asks the user, and turnOff() does the saving after a yes.
    case D::LevelChoice::confirmOff:
        Q_EMIT turnOffAsked();
        return;
    case D::LevelChoice::save:
        start(savingLevel(level));
        return;
    }
}

void ProtectionSettingsScreen::turnOff() {
    start(savingLevel(PhishingProtection::off));
}

// Unlike the two saves below, pausing, resuming and the recent-blocks choice set no flag and emit
// no saveFinished().
void ProtectionSettingsScreen::pauseFor(qint64 minutes) {
    start(awaiting(m_protection.pause(minutes)));
}

void ProtectionSettingsScreen::resume() {
    start(awaiting(m_protection.resume()));
}

void ProtectionSettingsScreen::setShowRecentBlocks(bool on) {
    start(awaiting(m_protection.setShowRecentBlocks(on)));
}

QCoro::Task<> ProtectionSettingsScreen::awaiting(QCoro::Task<> work) {
    co_await guarded(this, std::move(work));
}

QCoro::Task<> ProtectionSettingsScreen::savingAdFilter(bool on) {
    // The flag is set and shown before the request starts, so the switch is already disabled while
    // the work runs.
    m_savingAdFilter = true;
    updateNow();
    QCoro::Task<> setting = m_protection.setAdFilter(on);
    co_await guarded(this, std::move(setting));
    m_savingAdFilter = false;
    // Refreshed before the signal, so that listeners to saveFinished() find the control enabled
    // again and the model's current value in it.
    updateNow();
    Q_EMIT saveFinished();
}

// Serves both chooseLevel() and turnOff(), so one flag disables the level menu for either. It has
// no check of its own against the team's minimum or the current level.
QCoro::Task<> ProtectionSettingsScreen::savingLevel(PhishingProtection level) {
    m_savingLevel = true;
    updateNow();
    QCoro::Task<> setting = m_protection.setLevel(level);
    co_await guarded(this, std::move(setting));
    m_savingLevel = false;
    updateNow();
    Q_EMIT saveFinished();
}

} // namespace corvane
