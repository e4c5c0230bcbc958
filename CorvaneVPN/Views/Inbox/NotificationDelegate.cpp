#include "Views/Inbox/NotificationDelegate.h"

#include "Views/Inbox/NotificationRow.h"

#include "Screens/Inbox/InboxDecisions.h"
#include "Screens/ScreenClock.h"

#include "Color/Palette.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/Shapes.h"

#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvane {

NotificationDelegate::NotificationDelegate(const InboxScreen& screen, QListView* view)
    : QAbstractItemDelegate(view), m_screen(screen), m_row(new NotificationRow(view)) {
    m_row->setObjectName(QStringLiteral("inbox.paintedRow"));
    m_row->hide();
    m_row->setAttribute(Qt::WA_DontShowOnScreen);
}

void NotificationDelegate::setWidth(int width) {
    if (width == m_width)
        return;
    m_width = width;
    m_heights.clear();
}

bool NotificationDelegate::dividerUnder(const QModelIndex& index) const {
    return InboxDecisions::dividerAfter(index.row(), m_screen.rows()->rowCount());
}

QRect NotificationDelegate::contentRect(const QModelIndex& index, const QRect& rect) const {
    return dividerUnder(index) ? rect.adjusted(0, 0, 0, -kDivider) : rect;
}

NotificationRow* NotificationDelegate::rowFor(const QModelIndex& index, const QRect& rect) const {
    m_row->showItem(m_screen.rows()->at(index.row()), m_screen.clock()->now());
    m_row->resize(contentRect(index, rect).size());
    if (m_row->layout())
        m_row->layout()->activate();
    return m_row;
}

void NotificationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QRect content = contentRect(index, option.rect);
    if (dividerUnder(index))
        painter->fillRect(QRect(option.rect.left(), content.bottom() + 1, option.rect.width(), kDivider),
                          Shapes::resolved(Corvane::Palette::border));
    NotificationRow* row = rowFor(index, option.rect);
    row->setHovering(m_hoveredIndex == index);
    // Drawn on a picture of its own: a widget drawn straight into another's painting would take
    // the outer painting's clip and offsets for its own.
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap picture(content.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    row->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    row->setHovering(false);
    painter->drawPixmap(content.topLeft(), picture);
    if (option.state.testFlag(QStyle::State_HasFocus) && FocusRing::keyboardNavigating()) {
        QPainterPath shape;
        shape.addRect(QRectF(content));
        FocusRing::paint(*painter, shape);
    }
}

QSize NotificationDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // A row is as tall as its body wraps to, under a title of one line in the font of its state.
    const InboxNotification& item = m_screen.rows()->at(index.row());
    const QString key = (item.isRead() ? QLatin1Char('r') : QLatin1Char('u')) + item.body;
    auto found = m_heights.constFind(key);
    if (found == m_heights.constEnd()) {
        m_row->showItem(item, m_screen.clock()->now());
        found = m_heights.insert(key, m_row->heightForWidth(m_width));
    }
    return {0, *found + (dividerUnder(index) ? kDivider : 0)};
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
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPersistentModelIndex was = m_hoveredIndex;
        if (was == index)
            return false;
        m_hoveredIndex = index;
        if (view) {
            if (was.isValid())
                view->viewport()->update(view->visualRect(was));
            view->viewport()->update(option.rect);
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QString area = areaAt(index, option.rect, mouse->position().toPoint());
        if (area.isEmpty())
            return false;
        if (event->type() == QEvent::MouseButtonRelease)
            Q_EMIT clicked(m_screen.rows()->at(index.row()).id, area);
        return true;
    }
    default:
        return false;
    }
}

} // namespace corvane
