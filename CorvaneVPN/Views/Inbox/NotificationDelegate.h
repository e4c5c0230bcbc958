#pragma once

#include "Screens/Inbox/InboxScreen.h"

#include "Kit/Paint/PaintedRows.h"
#include "Kit/Paint/RowPictures.h"

#include <QAbstractItemDelegate>
#include <QHash>

#include <optional>
#include <utility>

class QListView;

namespace corvane {

class NotificationRow;

// Paints the inbox: one hidden notification row, shown each item in turn against the screen's
// moment and drawn in its place, so a long inbox costs the rows on screen and looks exactly like
// the row widget. A row is measured only once it is to be shown, and then once per item, state and
// width; until then it counts as tall as its body's length suggests, so that laying out thousands
// of rows measures none of them. A minute that moves the times repaints and measures nothing. A
// click is found by the same row.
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
    // Measures the row at `index` unless it was, for its item and the width: true when its height
    // differs from what the view laid out.
    bool measure(const QModelIndex& index) const;
    // The rows' heights from the top, summed until they pass `limit`, each measured.
    int heightUpTo(int limit) const;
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

    struct Measured {
        QString body;
        bool read = false;
        int height = 0;
        // Measured from what `item` shows now.
        bool fits(const InboxNotification& item) const { return body == item.body && read == item.isRead(); }
    };
    int estimate(const InboxNotification& item) const;
    // The row's height without its divider: measured, or else estimated.
    int rowHeight(const InboxNotification& item) const;

    const InboxScreen& m_screen;
    NotificationRow* m_row;
    int m_width = 0;
    RowPointer m_pointer;
    // The rows measured at m_width, by id, with what they were measured from.
    mutable QHash<QString, Measured> m_heights;
    // At m_width: a row of one body line, each further line, and about how many characters a
    // line holds.
    struct Estimate {
        int oneLine = 0;
        int line = 0;
        int characters = 1;
    };
    mutable std::optional<Estimate> m_estimate;
    // The rows drawn last, with the time each told.
    mutable RowPictures<std::pair<InboxNotification, QString>> m_pictures;
};

} // namespace corvane
