#pragma once

#include "Screens/Devices/DevicesScreen.h"

#include "Kit/Paint/PaintedRows.h"
#include "Kit/Paint/RowPictures.h"

#include <QAbstractItemDelegate>
#include <QPersistentModelIndex>
#include <QPointer>

#include <array>
#include <functional>

namespace corvane {

class DeviceRow;

// Paints the devices list: one hidden device row, shown each device in turn and drawn in its
// place, so a long list costs the rows on screen and looks exactly like the row widget. A click on
// one of its buttons is found by the same row; the open name editor is a row of its own.
class DeviceDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    using EditorFactory = std::function<DeviceRow*(const DeviceItem& item, QWidget* parent)>;

    // The hidden row lives in `view`, so that it sees the view's appearance and fixed time.
    DeviceDelegate(const DevicesScreen::Rows& rows, QWidget* view, EditorFactory makeEditor);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Where the button named `objectName` ("device.remove", "device.rename") of the row at `rect`
    // is, in the view's coordinates; empty when the row has none.
    QRect buttonRect(const QModelIndex& index, const QRect& rect, const QString& objectName) const;

    // The pointer left the list.
    void clearHover() { m_pointer.leave(); }

    // Rows after the first start with a divider line.
    static constexpr int kDivider = 1;

Q_SIGNALS:
    // A button of a device's row was clicked: "device.signOut", "device.remove", "device.rename".
    void buttonClicked(const QString& deviceID, const QString& objectName);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // The editor answers its own keys (Return saves, Escape cancels).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEditing(const QModelIndex& index) const { return m_editor && m_editorIndex == index; }
    // The hidden row showing the item at `index`, laid out at the size of `rect` with its
    // divider left out.
    DeviceRow* rowFor(const QModelIndex& index, const QRect& rect) const;
    static QRect contentRect(const QModelIndex& index, const QRect& rect);
    // The button of the hidden row under `position` (in its coordinates), if any.
    QWidget* buttonAt(const QPoint& position) const;
    // The button of the row at `rect` under `position` (in the view's coordinates), if any.
    QWidget* buttonAt(const QModelIndex& index, const QRect& rect, const QPoint& position) const;

    const DevicesScreen::Rows& m_rows;
    DeviceRow* m_row;
    EditorFactory m_makeEditor;
    RowPointer m_pointer;
    // Of a row without and with the pill, once known.
    mutable std::array<int, 2> m_rowHeights{};
    mutable RowPictures<DeviceItem> m_pictures;
    mutable QPointer<DeviceRow> m_editor;
    mutable QPersistentModelIndex m_editorIndex;
};

} // namespace corvane
