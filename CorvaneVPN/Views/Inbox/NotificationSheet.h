#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Models/Notifications/InboxNotification.h"

namespace corvane {

class NotificationsModel;

// One notification in full: its tile and date, title and body, and a button to where its link
// leads (when it leads anywhere but this page) beside "Done", which Return presses.
class NotificationSheet : public SheetFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kMinHeight = 220;
    static constexpr int kMaxHeight = 520;

    NotificationSheet(NotificationsModel& model, InboxNotification item, QWidget* parent = nullptr);

    const InboxNotification& item() const { return m_item; }
    static QString dateText(const QDateTime& date);

private:
    NotificationsModel& m_model;
    InboxNotification m_item;
};

} // namespace corvane
