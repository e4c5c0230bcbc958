#pragma once

#include "Kit/Sheet/SheetFrame.h"

#include "Notifications/NotificationDestination.h"

#include "Models/Notifications/InboxNotification.h"

namespace corvane {

// One notification in full: its tile and date, title and body, and a button to where its link
// leads (when it leads anywhere but this page) beside "Done", which Return presses.
class NotificationSheet : public SheetFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kMinHeight = 220;
    static constexpr int kMaxHeight = 520;

    explicit NotificationSheet(InboxNotification item, QWidget* parent = nullptr);

    const InboxNotification& item() const { return m_item; }
    static QString dateText(const QDateTime& date);

Q_SIGNALS:
    // The button was pressed; the sheet closes after saying so.
    void destinationChosen(const NotificationDestination& destination);

private:
    InboxNotification m_item;
};

} // namespace corvane
