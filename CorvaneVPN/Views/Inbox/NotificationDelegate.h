#pragma once

#include "Screens/Inbox/InboxScreen.h"

#include "Kit/Paint/PaintedRows.h"
#include "Kit/Paint/RowPictures.h"

#include <QAbstractItemDelegate>
#include <QHash>

#include <array>
#include <utility>

class QListView;

namespace corvane {

class NotificationRow;

// Paints the inbox: one hidden notification row, shown each item in turn against the screen's
// moment and drawn in its place, so a long inbox costs the rows on screen and looks exactly like
// the row widget. A row's height is measured once per body, state and width: a minute that moves
// the times repaints and measures nothing. A click is found by the same row.
class NotificationDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // The hidden row lives in `view`, so that it sees the view's appearance.
    NotificationDelegate(const InboxScreen& screen, QListView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width rows are measured at: the view's.
    void setWidth(int width);
    int width() const { return m_width; }
    // The rows' heights together, as the view lays them out.
    int listHeight() const;
    // Where the area named `name` ("open", "remove") of the row at `rect` is, in the view's
    // coordinates.
    QRect areaRect(const QModelIndex& index, const QRect& rect, const QString& name) const;
    // The hidden row as it paints the item at `index`.
    NotificationRow* rowFor(const QModelIndex& index, const QRect& rect) const;
    // The pointer left the list.
    void clearHover() { m_pointer.leave(); }

    static constexpr int kDivider = 1;

Q_SIGNALS:
    // "open" or "remove" was clicked in an item's row.
    void clicked(const QString& id, const QString& area);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool dividerUnder(const QModelIndex& index) const;
    QRect contentRect(const QModelIndex& index, const QRect& rect) const;
    QString areaAt(const QModelIndex& index, const QRect& rect, const QPoint& position) const;

    const InboxScreen& m_screen;
    NotificationRow* m_row;
    int m_width = 0;
    RowPointer m_pointer;
    // Of unread and read rows by body, at m_width.
    mutable std::array<QHash<QString, int>, 2> m_heights;
    // The rows drawn last, with the time each told.
    mutable RowPictures<std::pair<InboxNotification, QString>> m_pictures;
};

} // namespace corvane
