#pragma once

#include "Models/Notifications/Push.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace corvane {

class AppModel;
class ListSection;
class NotificationsModel;
class PageReads;
class SettingCheckbox;
class Text;

// The account's devices with a push switch each, in a bordered box; stripes on every second row.
class NotificationDeviceTable : public QWidget {
    Q_OBJECT
public:
    NotificationDeviceTable(std::function<void(PushInstallation, bool)> setEnabled,
                            QWidget* parent = nullptr);
    void setDevices(const QList<PushInstallation>& devices);

    static constexpr int kRowHeight = 28;
    static constexpr int kMaxWidth = 420;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(PushInstallation, bool)> m_setEnabled;
    QVBoxLayout* m_rows;
    QList<PushInstallation> m_devices;
};

// Which topics the account gets pushed, and push per device; loads afresh each time it is shown.
class NotificationSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationSettingsPage(AppModel& model, QWidget* parent = nullptr);

    Text* errorLine() const { return m_error; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    NotificationsModel& m_notifications;
    ListSection* m_topics;
    PageReads* m_reads;
    NotificationDeviceTable* m_table;
    Text* m_error;
};

} // namespace corvane
