/*
 * Draws, measures and hit-tests the device list with a single hidden row widget. Painting, button
 * lookup and pointer handling first load that widget with the item at an index and lay it out at
 * the row's size, then draw it or ask it which button lies under a point. Rows without the pointer
 * go through a store of pictures, while the row under the pointer is drawn live. Clicks leave as a
 * signal with the device's id and the button's object name. While a name is being edited, a
 * separate row widget covers its place and gives the row its height.
 */
#include "Views/Devices/DeviceDelegate.h"

#include "Views/Devices/DeviceRow.h"

#include "Color/Palette.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/PaintedRows.h"
#include "Kit/Paint/Shapes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

// The rows are kept by reference, so they must outlive the delegate and match the model's row
// numbers. The hidden row is declared before the pointer handler, whose callback relies on it.
DeviceDelegate::DeviceDelegate(const DevicesScreen::Rows& rows, QWidget* view, EditorFactory makeEditor)
    : QAbstractItemDelegate(view), m_rows(rows), m_row(new DeviceRow(DeviceItem{}, std::nullopt, {}, view)),
      m_makeEditor(std::move(makeEditor)),
      m_pointer(RowPointer::Hover::parts,
                [this](const QModelIndex& index, const QRect& rect, const QPoint& at) {
                    QWidget* button = buttonAt(index, rect, at);
                    return button ? button->objectName() : QString();
                }) {
    m_row->setObjectName(QStringLiteral("devices.paintedRow"));
    m_row->hide();
    // Keeps the row off the screen even if something shows it; it serves only for layout and
    // drawing.
    m_row->setAttribute(Qt::WA_DontShowOnScreen);
}

QRect DeviceDelegate::contentRect(const QModelIndex& index, const QRect& rect) {
    // The first row has no divider. A later row at top 100 with height 61 has its content at top
    // 101 with height 60.
    return index.row() > 0 ? rect.adjusted(0, kDivider, 0, 0) : rect;
}

// Each call overwrites the same widget, so the result holds only until the next call.
DeviceRow* DeviceDelegate::rowFor(const QModelIndex& index, const QRect& rect) const {
    m_row->showItem(m_rows.at(index.row()));
    layStamp(m_row, contentRect(index, rect).size());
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
    if (m_pointer.isOver(index)) {
        // Its buttons show the pointer: drawn afresh, never kept.
        DeviceRow* row = rowFor(index, option.rect);
        // The button is looked up in the row just laid out, so this has to follow rowFor, and the
        // position is first moved into the row's own coordinates.
        const StampButtonLook look(buttonAt(m_pointer.position() - content.topLeft()),
                                   m_pointer.holds(index));
        paintStamp(*painter, row, content, content);
    } else {
        const DeviceItem& item = m_rows.at(index.row());
        // The row is passed as a function, so it need be loaded and laid out only when a picture
        // has to be made.
        m_pictures.paint(*painter, item.device.id, item, content, content,
                         [&] { return rowFor(index, option.rect); });
    }
    if (option.state.testFlag(QStyle::State_HasFocus) && FocusRing::keyboardNavigating()) {
        QPainterPath shape;
        shape.addRect(QRectF(content));
        FocusRing::paint(*painter, shape);
    }
}

QSize DeviceDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // This computer's row is taller by its pill; every other row is as tall as the next.
    const DeviceItem& item = m_rows.at(index.row());
    // One height is kept for ordinary rows and one for this computer's, with 0 meaning not
    // measured yet. If an ordinary row measures 60, the first row's hint is 60 and a later one's
    // is 61 with its divider.
    int& rowHeight = m_rowHeights[item.thisMac ? 1 : 0];
    if (rowHeight == 0) {
        m_row->showItem(item);
        // Laid out afresh: the layouts inside keep the last device's sizes until told otherwise.
        layStamp(m_row, m_row->size());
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
    // Another editor may already have replaced this one, and its index must stay. The base class
    // deletes the editor later, so clearing the index is what ends the editing state at once.
    if (editor == m_editor)
        m_editorIndex = QPersistentModelIndex();
    QAbstractItemDelegate::destroyEditor(editor, index);
}

void DeviceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The cast holds because the factory that makes the editors returns device rows.
    static_cast<DeviceRow*>(editor)->showItem(m_rows.at(index.row()));
}

void DeviceDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    editor->setGeometry(contentRect(index, option.rect));
}

QRect DeviceDelegate::buttonRect(const QModelIndex& index, const QRect& rect,
                                 const QString& objectName) const {
    auto* button = rowFor(index, rect)->findChild<QAbstractButton*>(objectName);
    // Children of a hidden row are never visible, so isVisible would reject every button. isHidden
    // is true only for those hidden themselves.
    if (!button || button->isHidden())
        return {};
    // A button at (200, 12) in the row, with the content at (0, 101), ends up at (200, 113) in the
    // view.
    return QRect(button->mapTo(m_row, QPoint(0, 0)), button->size())
        .translated(contentRect(index, rect).topLeft());
}

QWidget* DeviceDelegate::buttonAt(const QPoint& position) const {
    return stampButtonAt(m_row, position);
}

QWidget* DeviceDelegate::buttonAt(const QModelIndex& index, const QRect& rect, const QPoint& position) const {
    // Called for its effect: the hidden row may still show another device, and the lookup below
    // would then find that one's buttons.
    rowFor(index, rect);
    return buttonAt(position - contentRect(index, rect).topLeft());
}

bool DeviceDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    const RowPointer::Outcome outcome = m_pointer.event(event, option, index);
    // The name is empty unless this event completed a click on a button.
    if (!outcome.clicked.isEmpty())
        Q_EMIT buttonClicked(m_rows.at(index.row()).device.id, outcome.clicked);
    return outcome.taken;
}

bool DeviceDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The plain QObject filter lets every event through, so keys reach the editor itself.
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
