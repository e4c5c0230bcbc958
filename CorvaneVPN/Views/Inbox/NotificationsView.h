#pragma once

#include "Views/Onboarding/DesktopSettings.h"

#include <QWidget>

namespace corvane {

class AppModel;
class Card;
class Clock;
class CorvaneVPNButton;
class InboxScreen;
class NotificationsList;
class NotificationsModel;
class PageColumn;
class Sheet;
class Text;

// The notifications page: the inbox of the account, a card asking for notifications on the
// desktop, and a sheet to read one notification and go where it links. Its widgets are made once
// and show what its screen says; while shown, its times move on every minute. The list takes the
// height the rest of the page leaves and scrolls itself, so the header and cards stay in sight.
class NotificationsView : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsView(AppModel& model, QWidget* parent = nullptr);
    NotificationsView(NotificationsModel& notifications, SettingsOpener openSettings,
                      QWidget* parent = nullptr);
    // `clock` moves the relative times.
    NotificationsView(NotificationsModel& notifications, SettingsOpener openSettings, Clock& clock,
                      QWidget* parent = nullptr);

    InboxScreen* screen() const { return m_screen; }
    NotificationsList* list() const { return m_list; }
    CorvaneVPNButton* markAllButton() const { return m_markAll; }
    // The settings-missing hint of the permission card, hidden until it applies.
    Text* settingsMissingHint() const { return m_settingsMissing; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePermissionCard();
    QWidget* makeEmptyCard();
    void showPermission();
    void pressPermission();
    void openSheet();
    void fitList();

    InboxScreen* m_screen;
    SettingsOpener m_openSettings;
    PageColumn* m_page;
    CorvaneVPNButton* m_markAll = nullptr;
    QWidget* m_permissionCard = nullptr;
    Text* m_permissionTitle = nullptr;
    Text* m_settingsMissing = nullptr;
    CorvaneVPNButton* m_permissionButton = nullptr;
    NotificationsList* m_list = nullptr;
    Sheet* m_sheet;
};

} // namespace corvane
