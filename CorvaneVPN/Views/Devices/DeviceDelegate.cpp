#include "Views/Devices/DeviceDelegate.h"

#include "Kit/Paint/StampHover.h"

#include "Views/Devices/DeviceRow.h"

#include "Color/Palette.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/Shapes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvane {

DeviceDelegate::DeviceDelegate(const DevicesScreen::Rows& rows, QWidget* view, EditorFactory makeEditor)
    : QAbstractItemDelegate(view), m_rows(rows), m_row(new DeviceRow(DeviceItem{}, std::nullopt, {}, view)),
      m_makeEditor(std::move(makeEditor)) {
    m_row->setObjectName(QStringLiteral("devices.paintedRow"));
    m_row->hide();
    m_row->setAttribute(Qt::WA_DontShowOnScreen);
}

QRect DeviceDelegate::contentRect(const QModelIndex& index, const QRect& rect) {
    return index.row() > 0 ? rect.adjusted(0, kDivider, 0, 0) : rect;
}

DeviceRow* DeviceDelegate::rowFor(const QModelIndex& index, const QRect& rect) const {
    m_row->showItem(m_rows.at(index.row()));
    m_row->resize(contentRect(index, rect).size());
    if (m_row->layout())
        m_row->layout()->activate();
    return m_row;
}

void DeviceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (index.row() > 0)
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), kDivider),
                          Shapes::resolved(Corvane::Palette::border));
    const QRect content = contentRect(index, option.rect);
    // The open editor covers its row.
    if (isEditing(index))
        return;
    DeviceRow* row = rowFor(index, option.rect);
    hover(m_hoveredIndex == index ? buttonAt(m_hoverPosition - content.topLeft()) : nullptr);
    // Drawn on a picture of its own: a widget drawn straight into another's painting would take
    // the outer painting's clip and offsets for its own.
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap picture(content.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    row->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    hover(nullptr);
    painter->drawPixmap(content.topLeft(), picture);
    if (option.state.testFlag(QStyle::State_HasFocus) && FocusRing::keyboardNavigating()) {
        QPainterPath shape;
        shape.addRect(QRectF(content));
        FocusRing::paint(*painter, shape);
    }
}

QSize DeviceDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // This computer's row is taller by its pill; every other row is as tall as the next.
    const DeviceItem& item = m_rows.at(index.row());
    int& rowHeight = m_rowHeights[item.thisMac ? 1 : 0];
    if (rowHeight == 0) {
        m_row->showItem(item);
        rowHeight = m_row->sizeHint().height();
    }
    const int height = isEditing(index) ? m_editor->sizeHint().height() : rowHeight;
    return {0, height + (index.row() > 0 ? kDivider : 0)};
}

QWidget* DeviceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    m_editor = m_makeEditor(m_rows.at(index.row()), parent);
    m_editorIndex = index;
    return m_editor;
}

void DeviceDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == m_editor)
        m_editorIndex = QPersistentModelIndex();
    QAbstractItemDelegate::destroyEditor(editor, index);
}

void DeviceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<DeviceRow*>(editor)->showItem(m_rows.at(index.row()));
}

void DeviceDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    editor->setGeometry(contentRect(index, option.rect));
}

QRect DeviceDelegate::buttonRect(const QModelIndex& index, const QRect& rect,
                                 const QString& objectName) const {
    auto* button = rowFor(index, rect)->findChild<QAbstractButton*>(objectName);
    if (!button || button->isHidden())
        return {};
    return QRect(button->mapTo(m_row, QPoint(0, 0)), button->size())
        .translated(contentRect(index, rect).topLeft());
}

QWidget* DeviceDelegate::buttonAt(const QPoint& position) const {
    for (QWidget* child = m_row->childAt(position); child && child != m_row; child = child->parentWidget())
        if (qobject_cast<QAbstractButton*>(child))
            return child;
    return nullptr;
}

void DeviceDelegate::hover(QWidget* button) const {
    moveStampHover(m_hoveredButton, button);
}

bool DeviceDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QPersistentModelIndex was = m_hoveredIndex;
        m_hoveredIndex = index;
        m_hoverPosition = position;
        if (view) {
            if (was.isValid() && was != index)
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
        const QRect content = contentRect(index, option.rect);
        rowFor(index, option.rect);
        QWidget* button = buttonAt(mouse->position().toPoint() - content.topLeft());
        if (!button)
            return false;
        if (event->type() == QEvent::MouseButtonRelease)
            Q_EMIT buttonClicked(m_rows.at(index.row()).device.id, button->objectName());
        return true;
    }
    default:
        return false;
    }
}

bool DeviceDelegate::eventFilter(QObject* watched, QEvent* event) {
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
