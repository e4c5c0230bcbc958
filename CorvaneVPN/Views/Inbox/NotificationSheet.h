#pragma once

#include "Kit/Sheet/SheetContent.h"

#include "Models/Notifications/InboxNotification.h"

#include <QWidget>

namespace corvane {

class NotificationsModel;

// One notification in full: its tile and date, title and body, and a button to where its link
// leads (when it leads anywhere but this page) beside "Done".
class NotificationSheet : public SheetContent {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kMinHeight = 220;
    static constexpr int kMaxHeight = 520;

    NotificationSheet(NotificationsModel& model, InboxNotification item, QWidget* parent = nullptr);

    const InboxNotification& item() const { return m_item; }
    static QString dateText(const QDateTime& date);

Q_SIGNALS:
    // The sheet asks to be closed ("Done", or after its destination button).
    void done();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    NotificationsModel& m_model;
    InboxNotification m_item;
};

} // namespace corvane
