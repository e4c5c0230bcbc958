#include "Views/Inbox/NotificationDelegate.h"

#include "Views/Inbox/NotificationRow.h"

#include "Screens/Inbox/InboxDecisions.h"
#include "Screens/ScreenClock.h"

#include "Color/Palette.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/PaintedRows.h"
#include "Kit/Paint/Shapes.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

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
    for (QHash<QString, int>& heights : m_heights)
        heights.clear();
}

bool NotificationDelegate::dividerUnder(const QModelIndex& index) const {
    return InboxDecisions::dividerAfter(index.row(), m_screen.rows()->rowCount());
}

QRect NotificationDelegate::contentRect(const QModelIndex& index, const QRect& rect) const {
    return dividerUnder(index) ? rect.adjusted(0, 0, 0, -kDivider) : rect;
}

NotificationRow* NotificationDelegate::rowFor(const QModelIndex& index, const QRect& rect) const {
    m_row->showItem(m_screen.rows()->at(index.row()), m_screen.clock()->now());
    layStamp(m_row, contentRect(index, rect).size());
    return m_row;
}

void NotificationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QRect content = contentRect(index, option.rect);
    if (dividerUnder(index))
        painter->fillRect(QRect(option.rect.left(), content.bottom() + 1, option.rect.width(), kDivider),
                          Shapes::resolved(Corvane::Palette::border));
    if (m_pointer.isOver(index)) {
        // It shows its remove mark: drawn afresh, never kept.
        NotificationRow* row = rowFor(index, option.rect);
        row->setHovering(true);
        paintStamp(*painter, row, content, content);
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

QSize NotificationDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // A row is as tall as its body wraps to, under a title of one line in the font of its state.
    const InboxNotification& item = m_screen.rows()->at(index.row());
    QHash<QString, int>& heights = m_heights[item.isRead() ? 1 : 0];
    auto found = heights.constFind(item.body);
    if (found == heights.constEnd()) {
        m_row->showItem(item, m_screen.clock()->now());
        found = heights.insert(item.body, m_row->heightForWidth(m_width));
    }
    return {0, *found + (dividerUnder(index) ? kDivider : 0)};
}

int NotificationDelegate::listHeight() const {
    const QStyleOptionViewItem option;
    const InboxScreen::Rows& rows = *m_screen.rows();
    int height = 0;
    for (int row = 0; row < rows.rowCount(); ++row)
        height += sizeHint(option, rows.index(row)).height();
    return height;
}

QRect NotificationDelegate::areaRect(const QModelIndex& index, const QRect& rect, const QString& name) const {
    const QRect area = rowFor(index, rect)->areaOf(name);
    return area.isEmpty() ? QRect() : area.translated(contentRect(index, rect).topLeft());
}

QString NotificationDelegate::areaAt(const QModelIndex& index, const QRect& rect,
                                     const QPoint& position) const {
    for (const QString& name : {QStringLiteral("remove"), QStringLiteral("open")})
        if (areaRect(index, rect, name).contains(position))
            return name;
    return {};
}

bool NotificationDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    const RowPointer::Outcome outcome = m_pointer.event(event, option, index);
    if (!outcome.clicked.isEmpty())
        Q_EMIT clicked(m_screen.rows()->at(index.row()).id, outcome.clicked);
    return outcome.taken;
}

} // namespace corvane
