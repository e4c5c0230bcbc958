#pragma once

#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QEvent;
class QListView;
class QPainter;
class QPixmap;
class QStyleOptionViewItem;
class QWidget;

namespace corvane {

// A list view whose delegate paints its rows in the kit's look: no frame, no scroll bars (whether its
// page scrolls or the list itself), no selection or editing, scrolled by the pixel, over its
// parent's background, and told where the pointer is, for the rows' hover.
void setUpPaintedList(QListView* view);

// A stamp is a hidden widget a delegate sets to one row's values and draws in the row's place.
// `layStamp` gives it `size` with its layout done; `paintStamp` draws it laid out at `rect`, only
// the part inside `clip`, through a picture of its own: a widget rendered straight into another's
// painting takes the outer painting's clip and offsets for its own.
void layStamp(QWidget* stamp, const QSize& size);
void paintStamp(QPainter& painter, QWidget* stamp, const QRect& rect, const QRect& clip);
// `stamp` laid out at `size` and drawn whole into a picture of that pixel ratio.
QPixmap stampPicture(QWidget* stamp, const QSize& size, qreal ratio);
// The enabled button of a laid-out stamp under `position` (in the stamp's coordinates), if any.
QAbstractButton* stampButtonAt(QWidget* stamp, const QPoint& position);

// The pointer over a painted list: which row it is over and where, and which part of a row (a
// button's name, an area) a press holds down. A delegate hands it the mouse events of its
// editorEvent and asks it, while painting a row, how that row looks; it repaints the rows whose
// look the pointer changes. As with the kit's buttons, a click is a press and a release on the
// same part, and a press shows only while the pointer stays on its part.
class RowPointer {
public:
    // The part of the row at `index`, laid at `rect`, under `position` (both in the viewport's
    // coordinates); empty where a click does nothing.
    using PartAt =
        std::function<QString(const QModelIndex& index, const QRect& rect, const QPoint& position)>;
    // Rows whose hover is the whole row repaint as the pointer enters and leaves them; rows whose
    // parts show their own hover repaint as it moves.
    enum class Hover { row, parts };

    RowPointer(Hover hover, PartAt partAt);

    struct Outcome {
        // The view is not to act on the event itself (a press or release on a part).
        bool taken = false;
        // The part a release clicked.
        QString clicked;
    };
    Outcome event(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index);
    // The pointer left the view: its rows are to be painted again.
    void leave();

    bool isOver(const QModelIndex& index) const { return index.isValid() && m_over == index; }
    // Where the pointer is, in the viewport's coordinates.
    QPoint position() const { return m_position; }
    // A press is held on the part of the row at `index` the pointer is over.
    bool holds(const QModelIndex& index) const { return m_holding && isOver(index) && m_pressed == index; }

private:
    void repaint(const QAbstractItemView* view, const QModelIndex& index) const;

    Hover m_hover;
    PartAt m_partAt;
    QPersistentModelIndex m_over;
    QPoint m_position;
    QPersistentModelIndex m_pressed;
    QString m_pressedPart;
    bool m_holding = false;
};

// While a stamp paints one row, its button under the pointer shows the hover the kit's buttons
// show, and their pressed look while `pressed`; both go when this does, so the stamp paints the
// next row plainly. The stamp's buttons never see the mouse themselves: they are told.
class StampButtonLook {
public:
    StampButtonLook(QWidget* button, bool pressed);
    ~StampButtonLook();
    StampButtonLook(const StampButtonLook&) = delete;
    StampButtonLook& operator=(const StampButtonLook&) = delete;

private:
    QPointer<QWidget> m_button;
    bool m_pressed;
};

} // namespace corvane
