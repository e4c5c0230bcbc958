#pragma once

#include "Screens/Inbox/InboxDecisions.h"
#include "Screens/KeyedListModel.h"
#include "Screens/ScreenModel.h"

#include "Models/Notifications/InboxNotification.h"

#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class Clock;
class NotificationsModel;
class ScreenClock;

// What the notifications page shows: the card asking for notifications on the desktop, the
// inbox's items (or the card saying there are none), whether older ones can be asked for, and the
// inbox's failure; and its flows: reading an item in a sheet, removing one, marking all read,
// asking for older ones. Relative times are measured against its clock, which moves each minute
// without touching the rows.
class InboxScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(bool canMarkAllRead READ canMarkAllRead NOTIFY canMarkAllReadChanged)
    Q_PROPERTY(std::optional<InboxDecisions::PermissionCard> permissionCard READ permissionCard NOTIFY
                   permissionCardChanged)
    Q_PROPERTY(bool settingsMissing READ settingsMissing NOTIFY settingsMissingChanged)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY showsEmptyChanged)
    Q_PROPERTY(bool showsOlder READ showsOlder NOTIFY showsOlderChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(std::optional<InboxNotification> reading READ reading NOTIFY readingChanged)
public:
    using Rows = KeyedListModel<InboxNotification>;

    InboxScreen(NotificationsModel& model, Clock& clock, QObject* parent = nullptr);
    ~InboxScreen() override;

    bool canMarkAllRead() const { return m_canMarkAllRead; }
    std::optional<InboxDecisions::PermissionCard> permissionCard() const { return m_permissionCard; }
    // "Open Settings" found no settings program: the card says where to go instead.
    bool settingsMissing() const { return m_settingsMissing; }
    bool showsEmpty() const { return m_showsEmpty; }
    // "Show Older", under the list while the service has more.
    bool showsOlder() const { return m_showsOlder; }
    // The inbox's failure, empty while there is none.
    QString error() const { return m_error; }
    // The item whose sheet is up.
    std::optional<InboxNotification> reading() const { return m_reading; }

    // The inbox's items, by id.
    Rows* rows() const { return m_rows; }
    ScreenClock* clock() const { return m_clock; }

    // The page came on screen: the first time, the permission is read again and the inbox reloaded.
    void appear();
    // Opens the item's sheet and marks it read, without following its link: the inbox is left only
    // through the sheet's button.
    void read(const QString& id);
    // The sheet went.
    void doneReading();
    // The sheet's button: the window goes where the item leads.
    void goTo(const NotificationDestination& destination);
    void remove(const QString& id);
    void markAllRead();
    void showOlder();
    // "Turn On": asks the desktop for notifications.
    void askPermission();
    // "Open Settings" had no settings program to open.
    void noteSettingsMissing();

Q_SIGNALS:
    void canMarkAllReadChanged();
    void permissionCardChanged();
    void settingsMissingChanged();
    void showsEmptyChanged();
    void showsOlderChanged();
    void errorChanged();
    void readingChanged();
    // The view shows the item in a sheet; doneReading() when it went.
    void sheetRequested();

private:
    void update() override;
    std::optional<InboxNotification> listed(const QString& id) const;
    QCoro::Task<> refreshThenReload();
    QCoro::Task<> carryOut(QCoro::Task<> work);

    NotificationsModel& m_model;
    ScreenClock* m_clock;
    Rows* m_rows;
    bool m_appeared = false;
    bool m_itemsChanged = true;

    Q_OBJECT_BINDABLE_PROPERTY(InboxScreen, bool, m_canMarkAllRead, &InboxScreen::canMarkAllReadChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InboxScreen, std::optional<InboxDecisions::PermissionCard>, m_permissionCard,
                               &InboxScreen::permissionCardChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InboxScreen, bool, m_settingsMissing, &InboxScreen::settingsMissingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InboxScreen, bool, m_showsEmpty, &InboxScreen::showsEmptyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InboxScreen, bool, m_showsOlder, &InboxScreen::showsOlderChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InboxScreen, QString, m_error, &InboxScreen::errorChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InboxScreen, std::optional<InboxNotification>, m_reading,
                               &InboxScreen::readingChanged)
};

} // namespace corvane
