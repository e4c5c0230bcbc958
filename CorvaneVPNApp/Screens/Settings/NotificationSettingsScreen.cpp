/*
 * Shows the notification topics, the devices and the error, and hands changes to the notification
 * model. The setters don't touch the published values: these are read back from the model in
 * update(), after it announces a change or the minute turns. Loads and saves run as the screen's
 * tasks and are dropped with it.
 */
#include "Screens/Settings/NotificationSettingsScreen.h"

#include "Screens/ScreenClock.h"
#include "Screens/Settings/SettingsDecisions.h"

#include "Model/AppModel.h"
#include "Support/Clock.h"

#include <algorithm>

namespace corvane {

namespace D = SettingsDecisions;

// Takes the instant as an argument, so the caller's clock decides what the status lines say. The
// osPermission flag goes in reversed: true marks a device without the permission.
QList<NotificationDeviceShown> notificationDevicesShown(const QList<PushInstallation>& devices,
                                                        const QDateTime& now) {
    QList<NotificationDeviceShown> shown;
    shown.reserve(devices.size());
    for (const PushInstallation& device : devices)
        shown.append({device.id, device.platform, D::deviceName(device), D::deviceStatus(device, now),
                      !device.osPermission, D::deviceHelp(device), device.enabled});
    return shown;
}

NotificationSettingsScreen::NotificationSettingsScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_notifications(model.notifications()), m_clock(new ScreenClock(clock, this)) {
    follow(&m_notifications);
    // Device statuses are worked out against the current time, so they need an update each minute
    // even when the model is still.
    follow(m_clock);
    updateNow();
}

NotificationSettingsScreen::NotificationSettingsScreen(AppModel& model, QObject* parent)
    : NotificationSettingsScreen(model, systemClock(), parent) {}

void NotificationSettingsScreen::update() {
    m_topics = m_notifications.preferences();
    m_devices = notificationDevicesShown(m_notifications.installations(), m_clock->now());
    m_error = D::notificationSettingsError(m_notifications.saveFailure(), m_notifications.error());
}

void NotificationSettingsScreen::load() {
    start(loading());
}

void NotificationSettingsScreen::setTopic(PushTopic topic, bool on) {
    start(savingTopic(topic, on));
}

void NotificationSettingsScreen::setDeviceEnabled(const QString& id, bool on) {
    const QList<PushInstallation>& devices = m_notifications.installations();
    const auto device = std::find_if(devices.cbegin(), devices.cend(),
                                     [&id](const PushInstallation& each) { return each.id == id; });
    // An id no longer in the list, such as that of a device removed since its row was drawn,
    // starts nothing.
    if (device != devices.cend())
        start(savingDevice(*device, on));
}

QCoro::Task<> NotificationSettingsScreen::loading() {
    QCoro::Task<> reading = m_notifications.loadSettings();
    co_await guarded(this, std::move(reading));
}

QCoro::Task<> NotificationSettingsScreen::savingTopic(PushTopic topic, bool on) {
    // Gives a value for the switched topic and none for the rest: turning renewal off passes none,
    // none, false, none. The order of the arguments below must match that of setPreferences().
    const auto value = [topic, on](PushTopic of) { return of == topic ? std::optional(on) : std::nullopt; };
    QCoro::Task<> saving =
        m_notifications.setPreferences(value(PushTopic::security), value(PushTopic::account),
                                       value(PushTopic::renewal), value(PushTopic::announcements));
    co_await guarded(this, std::move(saving));
}

// The device comes by value, a copy of the entry in the model's list, so moving it on leaves that
// list untouched.
QCoro::Task<> NotificationSettingsScreen::savingDevice(PushInstallation device, bool on) {
    QCoro::Task<> saving = m_notifications.setInstallation(std::move(device), on);
    co_await guarded(this, std::move(saving));
}

} // namespace corvane
