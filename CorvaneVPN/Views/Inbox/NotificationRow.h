#pragma once

#include "Models/Notifications/InboxNotification.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace corvane {

class AbstractButton;

// The category's symbol on a soft rounded tile, 28 points square.
QWidget* makeCategoryTile(NotificationCategory category, QWidget* parent);

// One inbox row: the category tile, the title (bold while unread), its time against `now` (the
// page's moment) and body, an unread dot, and a remove button that shows only while the pointer is
// over the row.
class NotificationRow : public QWidget {
    Q_OBJECT
public:
    NotificationRow(InboxNotification item, const QDateTime& now, std::function<void()> open,
                    std::function<void()> dismiss, QWidget* parent = nullptr);

    const InboxNotification& item() const { return m_item; }
    bool hovering() const { return m_hovering; }
    AbstractButton* removeButton() const { return m_remove; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    InboxNotification m_item;
    bool m_hovering = false;
    AbstractButton* m_remove;
};

} // namespace corvane
