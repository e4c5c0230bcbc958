/*
 * Turns the app model's state into the values the connect page displays, and turns the page's
 * button presses back into model calls or signals. update() reads the model, passes plain values
 * through the decision functions and stores the answers in bindable properties, which notify only
 * when a value differs. The notice comes from that state plus two pieces kept here: the blocker
 * the user closed and the key of the remedy now running. Actions change the model or those two,
 * and the next update shows the result.
 */
#include "Screens/Connect/ConnectScreen.h"

#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Support/Clock.h"

#include <chrono>

namespace corvane {

ConnectScreen::ConnectScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_ticks(clock.makeTimer()), m_clock(clock) {
    follow(&model);
    follow(&model.preferences());
    follow(&model.smartLocation());
    // The second timer is a source like the models, so a tick recomputes the whole page, elapsed
    // time included.
    follow(m_ticks.get(), &ClockTimer::timeout);
    updateNow();
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr needs the
// complete type to delete it.
ConnectScreen::~ConnectScreen() = default;

void ConnectScreen::setFixedNow(std::optional<QDateTime> instant) {
    m_fixedNow = std::move(instant);
    updateNow();
}

void ConnectScreen::update() {
    const ConnectionState& state = m_model.connectionState();
    const ConnectStatus status = connectStatus(m_model);
    m_kind = state.kind();
    m_pill = statusPill(state);
    m_title = statusTitle(status, m_model.platform().deviceNoun);
    m_subtitle = statusSubtitle(status);

    const auto* connected = state.as<ConnectionState::Connected>();
    // A connection up since 12:00:00 and read at 13:02:03 gives 3723 seconds, shown as "01:02:03".
    m_elapsed = connected
                    ? std::optional(elapsedText(connected->since.secsTo(m_fixedNow.value_or(m_clock.now()))))
                    : std::nullopt;
    // The elapsed time moves by the second while it shows; a still picture's stays put.
    if (connected && !m_fixedNow) {
        // update() also runs for model changes between ticks, so a timer already running is left
        // alone rather than started again.
        if (!m_ticks->isActive())
            m_ticks->start(std::chrono::seconds(1));
    } else {
        m_ticks->stop();
    }

    PlaceCardContent place;
    place.caption = placeCaption(state);
    place.title = status.placeTitle;
    place.ipLabel = status.placeIPLabel;
    // The country code stays empty when there is no target or the model has no location for it.
    if (const auto& target = m_model.target())
        if (const auto location = m_model.location(*target))
            place.countryCode = location->countryCode;
    // Read as what it shows: "You will appear in Germany", then the address when there is one.
    place.accessibleName = place.caption + QLatin1Char(' ') + place.title;
    if (!place.ipLabel.isEmpty())
        place.accessibleName += QStringLiteral(", ") + place.ipLabel;
    m_place = place;

    const std::optional<DataAllowance> allowance = m_model.visibleAllowance();
    m_allowance = showsAllowanceTile(state, allowance) ? allowance : std::nullopt;
    m_suspectWiFi = m_model.suspectWiFi() ? suspectWiFiContent(*m_model.suspectWiFi(), state) : std::nullopt;
    const auto& faster = m_model.smartLocation().fasterLocation();
    m_fasterLocation = faster ? std::optional(faster->displayName()) : std::nullopt;
    // Must run before the check below: noticeFor() reads m_busyKey to mark the notice busy, and
    // its result then decides whether that key still applies.
    m_notice = noticeFor(state);
    // A remedy's busy state belongs to its notice: another notice starts idle.
    if (!m_notice.value() || m_notice.value()->key != m_busyKey)
        m_busyKey.clear();
}

// Picks one notice by precedence: a failed connection, then a failed switch, then a visible
// blocker. dismissNotice() tests in the same order, so closing acts on the notice being shown.
std::optional<ConnectNotice> ConnectScreen::noticeFor(const ConnectionState& state) const {
    const auto visible = visibleBlocker(state, m_model.connectBlocker(), m_closedBlocker);
    const std::optional<AppModel::SwitchFailure>& switchFailure = m_model.switchFailure();
    if (const auto* failed = state.as<ConnectionState::Failed>()) {
        const SnackbarContent content = failureSnackbar(failed->reason);
        return ConnectNotice{
            rawValue(failed->reason), ConnectNotice::Kind::failure, content.text, content.action, false,
            content.perform};
    }
    if (switchFailure) {
        // The connection stayed; the notice says why the move did not happen and tries it again.
        const SnackbarContent content = failureSnackbar(switchFailure->reason);
        // The prefix keeps this key apart from a failed connection with the same reason, so the
        // two count as different notices.
        return ConnectNotice{QStringLiteral("switch.") + rawValue(switchFailure->reason),
                             ConnectNotice::Kind::failure,
                             content.text,
                             content.action,
                             false,
                             SnackbarAction::retrySwitch};
    }
    if (!visible)
        return std::nullopt;
    const auto& access = m_model.access();
    const QString reset =
        access && access->dataAllowance ? allowanceResetText(*access->dataAllowance) : QString();
    SnackbarContent content = blockerSnackbar(*visible, m_model.lapsedSubscription().has_value(),
                                              m_model.platform().deviceNoun, reset);
    const QString key = snackbarKey(state, visible);
    // An empty m_busyKey means no remedy is running, so it must not match even an empty key.
    const bool busy = !m_busyKey.isEmpty() && m_busyKey == key;
    if (busy)
        content.action = QStringLiteral("Checking…");
    return ConnectNotice{
        key, ConnectNotice::Kind::blocker, content.text, content.action, busy, content.perform};
}

void ConnectScreen::connectAction() {
    // Cleared before the press is handled, so a blocker that still stands gets its snackbar back.
    m_closedBlocker.reset();
    // Takes the model's raw blocker, not the visible one: a missing target never has a snackbar
    // but must still open the picker.
    if (connectButtonAction(m_model.connectionState(), m_model.connectBlocker()) ==
        ConnectButtonAction::choose)
        Q_EMIT choosePlaceRequested();
    else
        m_model.toggleConnection();
    requestUpdate();
}

void ConnectScreen::dismissNotice() {
    if (m_model.connectionState().is<ConnectionState::Failed>()) {
        m_model.dismissFailure();
        return;
    }
    if (m_model.switchFailure()) {
        m_model.setSwitchFailure(std::nullopt);
        return;
    }
    if (const auto visible =
            visibleBlocker(m_model.connectionState(), m_model.connectBlocker(), m_closedBlocker)) {
        m_closedBlocker = visible;
        requestUpdate();
    }
}

void ConnectScreen::performNotice() {
    // A copy, because the actions below can lead to m_notice being replaced while its key and
    // action are still needed.
    const std::optional<ConnectNotice> notice = m_notice.value();
    if (!notice || notice->busy)
        return;
    switch (notice->perform) {
    case SnackbarAction::connect:
        m_model.connect();
        break;
    case SnackbarAction::retrySwitch:
        m_model.retrySwitch();
        break;
    case SnackbarAction::manageDevicesAfterDismiss:
        m_model.dismissFailure();
        m_model.setScreen(Screen::devices);
        break;
    case SnackbarAction::manageDevices:
        m_model.setScreen(Screen::devices);
        break;
    case SnackbarAction::showPlans:
        Q_EMIT plansRequested();
        break;
    case SnackbarAction::chooseLocationAfterDismiss:
        m_model.dismissFailure();
        Q_EMIT choosePlaceRequested();
        break;
    case SnackbarAction::openProfile:
        m_model.notifications().setPendingDestination(NotificationDestination::account(AccountPage::profile));
        break;
    case SnackbarAction::signOut:
        start(signOut());
        break;
    case SnackbarAction::openSettings:
        Q_EMIT linkRequested(networkSettingsURL());
        break;
    case SnackbarAction::retryRegistration:
    case SnackbarAction::refresh: {
        // Set before the task is created: a coroutine runs at once up to its first suspension and
        // may even finish there, and setting the key afterwards would leave the notice busy.
        m_busyKey = notice->key;
        // A remedy that failed leaves the notice to be tried again.
        const QString key = notice->key;
        start(runRemedy(notice->perform, key), [this, key](std::exception_ptr) {
            // Only this remedy's own key is cleared. If the notice changed meanwhile and another
            // remedy started, that one stays busy.
            if (m_busyKey == key)
                m_busyKey.clear();
            requestUpdate();
        });
        break;
    }
    }
    requestUpdate();
}

// The key is taken by value so that it lives in the coroutine's frame across the co_await; a
// reference could dangle by then.
QCoro::Task<> ConnectScreen::runRemedy(SnackbarAction action, QString key) {
    if (action == SnackbarAction::retryRegistration)
        co_await guarded(this, m_model.retryDeviceRegistration());
    else
        co_await guarded(this, m_model.refresh());
    if (m_busyKey == key)
        m_busyKey.clear();
    requestUpdate();
}

QCoro::Task<> ConnectScreen::signOut() {
    co_await guarded(this, m_model.signOut());
}

void ConnectScreen::switchToFasterLocation() {
    m_model.switchToFasterLocation();
}

void ConnectScreen::dismissFasterLocation() {
    // Clears the suggestion in the smart location model itself, so it is gone for every reader of
    // that model, not just hidden on this page.
    m_model.smartLocation().setFasterLocation(std::nullopt);
}

} // namespace corvane
