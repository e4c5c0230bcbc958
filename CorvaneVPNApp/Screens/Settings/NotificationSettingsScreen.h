#pragma once

#include "Notifications/NotificationsModel.h"
#include "Screens/ScreenModel.h"

#include "Models/Notifications/Push.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class Clock;
class ScreenClock;

// One of the account's devices as its row shows it.
struct NotificationDeviceShown {
    QString id;
    PushPlatform platform = PushPlatform::macos;
    QString name;
    QString status;
    // The device's own settings block notifications: the status warns.
    bool blocked = false;
    std::optional<QString> help;
    bool enabled = false;
    bool operator==(const NotificationDeviceShown&) const = default;
};

// The rows of the account's devices, their times measured against `now`.
QList<NotificationDeviceShown> notificationDevicesShown(const QList<PushInstallation>& devices,
                                                        const QDateTime& now);

// What the notifications tab shows: the account's four push switches once they have loaded, push
// per device, and the tab's own error line. Loading and every change are the screen's work.
class NotificationSettingsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(std::optional<PushPreferences> topics READ topics NOTIFY topicsChanged)
    Q_PROPERTY(QList<NotificationDeviceShown> devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
public:
    NotificationSettingsScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    explicit NotificationSettingsScreen(AppModel& model, QObject* parent = nullptr);

    // None until the account's switches have loaded.
    std::optional<PushPreferences> topics() const { return m_topics; }
    QList<NotificationDeviceShown> devices() const { return m_devices; }
    std::optional<QString> error() const { return m_error; }
    ScreenClock* clock() const { return m_clock; }

    // Reads the switches and devices afresh.
    void load();
    void setTopic(PushTopic topic, bool on);
    // A device the account no longer has is left alone.
    void setDeviceEnabled(const QString& id, bool on);

Q_SIGNALS:
    void topicsChanged();
    void devicesChanged();
    void errorChanged();

private:
    void update() override;
    QCoro::Task<> loading();
    QCoro::Task<> savingTopic(PushTopic topic, bool on);
    QCoro::Task<> savingDevice(PushInstallation device, bool on);

    NotificationsModel& m_notifications;
    ScreenClock* m_clock;

    Q_OBJECT_BINDABLE_PROPERTY(NotificationSettingsScreen, std::optional<PushPreferences>, m_topics,
                               &NotificationSettingsScreen::topicsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(NotificationSettingsScreen, QList<NotificationDeviceShown>, m_devices,
                               &NotificationSettingsScreen::devicesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(NotificationSettingsScreen, std::optional<QString>, m_error,
                               &NotificationSettingsScreen::errorChanged)
};

} // namespace corvane
