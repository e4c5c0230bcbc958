#pragma once

#include "Models/Notifications/InboxNotification.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLayout;

namespace corvane {

class CategoryTile;
class Text;

// One inbox row: the category tile, the title (bold while unread), its time against a moment and
// its body, an unread dot, and a remove button that shows only while the pointer is over the row.
// Built once, it shows another item in place; its parts are laid out in its own layout alone, so
// that a new item's texts size the row at once, and its texts keep the sizes of the items they
// showed last, so that an item shown again is laid out without shaping its texts anew.
class NotificationRow : public QWidget {
    Q_OBJECT
public:
    explicit NotificationRow(QWidget* parent = nullptr);

    // The time the row tells for `item` at `now` ("2 hours ago").
    static QString timeText(const InboxNotification& item, const QDateTime& now);
    void showItem(const InboxNotification& item, const QDateTime& now);
    // The remove button shows.
    void setHovering(bool hovering);
    bool hovering() const { return m_hovering; }

    Text* title() const { return m_title; }
    Text* time() const { return m_time; }
    Text* body() const { return m_body; }
    // What a click opens ("open": the texts) or does ("remove"), in the row's coordinates; empty
    // for another name.
    QRect areaOf(const QString& name) const;

private:
    CategoryTile* m_tile;
    QLayout* m_texts;
    Text* m_title;
    Text* m_time;
    Text* m_body;
    QWidget* m_dot;
    QWidget* m_remove;
    bool m_hovering = false;
    std::optional<bool> m_shownRead;
};

} // namespace corvane
