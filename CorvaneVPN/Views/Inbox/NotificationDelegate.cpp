/*
 * Paints, measures and hit-tests inbox rows through one shared NotificationRow that is refilled
 * for each use. setWidth has to come first, since heights and the estimate belong to one width.
 * sizeHint then answers with a stored height where one fits the item and with a guess otherwise,
 * while measure replaces the guess with the real height and tells the caller whether to lay out
 * again. Painting and areaRect go through the same contentRect, so what is drawn and what is
 * clicked agree.
 */
#include "Views/Inbox/NotificationDelegate.h"

#include "Views/Inbox/NotificationRow.h"

#include "Screens/Inbox/InboxDecisions.h"
#include "Screens/ScreenClock.h"

#include "Color/Palette.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/PaintedRows.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvane {

// The view is the parent of both the delegate and the row, so they go when it goes. The pointer is
// given areaAt, which finds areas by the painted row's own layout.
NotificationDelegate::NotificationDelegate(const InboxScreen& screen, QListView* view)
    : QAbstractItemDelegate(view), m_screen(screen), m_row(new NotificationRow(view)),
      m_pointer(RowPointer::Hover::row, [this](const QModelIndex& index, const QRect& rect,
                                               const QPoint& at) { return areaAt(index, rect, at); }) {
    m_row->setObjectName(QStringLiteral("inbox.paintedRow"));
    m_row->hide();
    m_row->setAttribute(Qt::WA_DontShowOnScreen);
}

void NotificationDelegate::setWidth(int width) {
    if (width == m_width)
        return;
    m_width = width;
    // Both hold for the old width. Until a row is measured again, it counts by a new estimate.
    m_heights.clear();
    m_estimate.reset();
}

bool NotificationDelegate::dividerUnder(const QModelIndex& index) const {
    return InboxDecisions::dividerAfter(index.row(), m_screen.rows()->rowCount());
}

QRect NotificationDelegate::contentRect(const QModelIndex& index, const QRect& rect) const {
    return dividerUnder(index) ? rect.adjusted(0, 0, 0, -kDivider) : rect;
}

NotificationRow* NotificationDelegate::rowFor(const QModelIndex& index, const QRect& rect) const {
    // The next rowFor, measure or estimate may overwrite what the returned row shows, so use it at
    // once. The layout made here is what gives areaOf its rectangles.
    m_row->showItem(m_screen.rows()->at(index.row()), m_screen.clock()->now());
    layStamp(m_row, contentRect(index, rect).size());
    return m_row;
}

void NotificationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QRect content = contentRect(index, option.rect);
    // For a rect 61 high at y 0, the content covers y 0 to 59 and the divider fills y 60.
    if (dividerUnder(index))
        painter->fillRect(QRect(option.rect.left(), content.bottom() + 1, option.rect.width(), kDivider),
                          Shapes::resolved(Corvane::Palette::border));
    if (m_pointer.isOver(index)) {
        // It shows its remove mark: drawn afresh, never kept.
        NotificationRow* row = rowFor(index, option.rect);
        row->setHovering(true);
        paintStamp(*painter, row, content, content);
        // The row is shared, so the mark is put out before another item is drawn into a picture
        // that is kept.
        row->setHovering(false);
    } else {
        const InboxNotification& item = m_screen.rows()->at(index.row());
        m_pictures.paint(*painter, item.id, {item, NotificationRow::timeText(item, m_screen.clock()->now())},
                         content, content, [&] { return rowFor(index, option.rect); });
    }
    if (option.state.testFlag(QStyle::State_HasFocus) && FocusRing::keyboardNavigating()) {
        QPainterPath shape;
        shape.addRect(QRectF(content));
        FocusRing::paint(*painter, shape);
    }
}

// A row is as tall as its body wraps to, under a title of one line in the font of its state.
bool NotificationDelegate::measure(const QModelIndex& index) const {
    const InboxNotification& item = m_screen.rows()->at(index.row());
    const auto found = m_heights.constFind(item.id);
    if (found != m_heights.constEnd() && found->fits(item))
        return false;
    // Read before the row shows the item and before the new height is stored: rowHeight may make
    // the estimate, which leaves a sample in the row, and it must give the height used until now.
    const int before = rowHeight(item);
    m_row->showItem(item, m_screen.clock()->now());
    const int height = m_row->heightForWidth(m_width);
    m_heights.insert(item.id, {item.body, item.isRead(), height});
    return height != before;
}

int NotificationDelegate::estimate(const InboxNotification& item) const {
    if (!m_estimate) {
        // A body of one line and then one of two are tried, and the difference is the height of a
        // further line. The title and state come from the first item asked about, and the result
        // then serves other items until the width changes.
        InboxNotification sample = item;
        sample.body = QStringLiteral("x");
        m_row->showItem(sample, m_screen.clock()->now());
        Estimate made;
        made.oneLine = m_row->heightForWidth(m_width);
        // Without this layout the body would not have the width that is read below.
        layStamp(m_row, {m_width, made.oneLine});
        sample.body = QStringLiteral("x\nx");
        m_row->showItem(sample, m_screen.clock()->now());
        made.line = std::max(1, m_row->heightForWidth(m_width) - made.oneLine);
        const int average = std::max(1, m_row->body()->fontMetrics().averageCharWidth());
        // At least 1, as the line count below divides by it.
        made.characters = std::max(1, m_row->body()->width() / average);
        m_estimate = made;
    }
    // Rounds up: at 57 characters a line, a body of 120 gives (120 + 56) / 57 = 3 lines. An empty
    // body counts as one line.
    const int lines =
        std::max<int>(1, int((item.body.size() + m_estimate->characters - 1) / m_estimate->characters));
    return m_estimate->oneLine + (lines - 1) * m_estimate->line;
}

int NotificationDelegate::rowHeight(const InboxNotification& item) const {
    const auto found = m_heights.constFind(item.id);
    return found != m_heights.constEnd() && found->fits(item) ? found->height : estimate(item);
}

QSize NotificationDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The divider stays out of the stored height, since a row can become or stop being the last
    // while its body is unchanged.
    return {0, rowHeight(m_screen.rows()->at(index.row())) + (dividerUnder(index) ? kDivider : 0)};
}

int NotificationDelegate::heightUpTo(int limit) const {
    const QStyleOptionViewItem option;
    const InboxScreen::Rows& rows = *m_screen.rows();
    int height = 0;
    // With a limit of 300 and rows of 100, this stops after the fourth at 400: a sum equal to the
    // limit still takes one more row.
    for (int row = 0; row < rows.rowCount() && height <= limit; ++row) {
        measure(rows.index(row));
        height += sizeHint(option, rows.index(row)).height();
    }
    return height;
}

QRect NotificationDelegate::areaRect(const QModelIndex& index, const QRect& rect, const QString& name) const {
    const QRect area = rowFor(index, rect)->areaOf(name);
    return area.isEmpty() ? QRect() : area.translated(contentRect(index, rect).topLeft());
}

QString NotificationDelegate::areaAt(const QModelIndex& index, const QRect& rect,
                                     const QPoint& position) const {
    // The first match wins. A point on neither area, such as one on the tile, gives an empty name.
    for (const QString& name : {QStringLiteral("remove"), QStringLiteral("open")})
        if (areaRect(index, rect, name).contains(position))
            return name;
    return {};
}

bool NotificationDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    const RowPointer::Outcome outcome = m_pointer.event(event, option, index);
    // The id is sent rather than the index, as a listener may remove the row; the index is not
    // used after this.
    if (!outcome.clicked.isEmpty())
        Q_EMIT clicked(m_screen.rows()->at(index.row()).id, outcome.clicked);
    return outcome.taken;
}

} // namespace corvane
