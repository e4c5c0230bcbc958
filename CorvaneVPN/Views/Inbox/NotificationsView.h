#pragma once

#include "Views/Onboarding/DesktopSettings.h"

#include "Models/Notifications/InboxNotification.h"

#include <QWidget>

#include <optional>

class QTimer;
class QVBoxLayout;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class NotificationSheet;
class NotificationsModel;
class PageColumn;
class PageReads;

// The notifications page: the inbox of the account, a card asking for notifications on the
// desktop, and a sheet to read one notification and go where it links. While shown, its times move
// on every minute.
class NotificationsView : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsView(AppModel& model, QWidget* parent = nullptr);
    NotificationsView(NotificationsModel& notifications, SettingsOpener openSettings,
                      QWidget* parent = nullptr);

    // The notification whose sheet is up.
    const std::optional<InboxNotification>& reading() const { return m_reading; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    QWidget* permissionCard();
    QWidget* list();
    void read(const InboxNotification& item);

    NotificationsModel& m_model;
    SettingsOpener m_openSettings;
    PageColumn* m_page;
    CorvaneVPNButton* m_markAll;
    QTimer* m_minute;
    PageReads* m_reads;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    std::optional<InboxNotification> m_reading;
    // Which read the sheet on screen belongs to.
    int m_readSerial = 0;
    bool m_appeared = false;
    // "Open Settings" found no settings program: the card says where to go instead.
    bool m_settingsMissing = false;
};

} // namespace corvane
