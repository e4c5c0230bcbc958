/*
 * Lets a delegate draw rows from hidden widgets and react to the mouse as if the rows held real
 * ones. A stamp is laid out first, then rendered into a transparent pixmap that is either blitted
 * at once or handed back for keeping. The pointer tracker turns the view's mouse events into a
 * hovered row, a pressed part and a click, and asks the view to repaint the rows affected. While
 * painting, the delegate can pass a stamp's button synthetic events so that it takes on the hover
 * or pressed look.
 */
#include "Kit/Paint/PaintedRows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEnterEvent>
#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace corvane {

void setUpPaintedList(QListView* view) {
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setMouseTracking(true);
    view->setAutoFillBackground(false);
    view->viewport()->setAutoFillBackground(false);
}

// The layout is redone by hand even at an unchanged size: the stamp is hidden and may have been
// given another row's values, so sizes worked out before can be stale.
void layStamp(QWidget* stamp, const QSize& size) {
    stamp->resize(size);
    if (QLayout* layout = stamp->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

void paintStamp(QPainter& painter, QWidget* stamp, const QRect& rect, const QRect& clip) {
    layStamp(stamp, rect.size());
    const QRect shown = rect.intersected(clip);
    if (shown.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    QPixmap picture(shown.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // The source region is in the stamp's coordinates and lands at the picture's origin. For a row
    // at y 100, 40 high, with a clip starting at y 120, it starts at y 20 and is 20 high, and the
    // picture is drawn at y 120. DrawChildren alone leaves out the stamp's window background, so
    // the list shows through.
    stamp->render(&picture, QPoint(), QRegion(QRect(shown.topLeft() - rect.topLeft(), shown.size())),
                  QWidget::DrawChildren);
    painter.drawPixmap(shown.topLeft(), picture);
}

QPixmap stampPicture(QWidget* stamp, const QSize& size, qreal ratio) {
    layStamp(stamp, size);
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    stamp->render(&picture, QPoint(), QRegion(QRect(QPoint(), size)), QWidget::DrawChildren);
    return picture;
}

QAbstractButton* stampButtonAt(QWidget* stamp, const QPoint& position) {
    // childAt gives the innermost child, perhaps a label inside a button, so the search climbs
    // towards the stamp. It ends at the first button met; a disabled one gives null rather than a
    // button further out.
    for (QWidget* child = stamp->childAt(position); child && child != stamp; child = child->parentWidget())
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            return button->isEnabled() ? button : nullptr;
    return nullptr;
}

RowPointer::RowPointer(Hover hover, PartAt partAt) : m_hover(hover), m_partAt(std::move(partAt)) {}

void RowPointer::repaint(const QAbstractItemView* view, const QModelIndex& index) const {
    if (view && index.isValid())
        view->viewport()->update(view->visualRect(index));
}

RowPointer::Outcome RowPointer::event(QEvent* event, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPersistentModelIndex was = m_over;
        const bool held = m_holding;
        m_over = index;
        m_position = static_cast<QMouseEvent*>(event)->position().toPoint();
        // m_pressed outlives a move off the part, so the hold ends there and comes back when the
        // pointer returns to the same row and part.
        if (m_pressed.isValid())
            m_holding = m_pressed == index && m_partAt(index, option.rect, m_position) == m_pressedPart;
        if (was != index)
            repaint(view, was);
        // With whole-row hover, moves inside one row repaint nothing unless the hold changes; with
        // hover by parts, each move repaints the row.
        if (was != index || m_hover == Hover::parts || held != m_holding)
            repaint(view, index);
        return {};
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return {};
        const QString part = m_partAt(index, option.rect, mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            // A press off any part is forgotten again below, so a later release on a part can't
            // count as its click.
            m_pressed = index;
            m_pressedPart = part;
            m_holding = !part.isEmpty();
            if (m_pressed.isValid() && m_holding)
                repaint(view, index);
            else
                m_pressed = QPersistentModelIndex();
            return {!part.isEmpty(), {}};
        }
        // Pressing one part and releasing on another takes the event but reports no click.
        const bool clicks = !part.isEmpty() && m_pressed == index && m_pressedPart == part;
        // The pressed row is repainted before its index is cleared, since the pointer may now be
        // over another row.
        repaint(view, m_pressed);
        m_pressed = QPersistentModelIndex();
        m_pressedPart.clear();
        m_holding = false;
        return {!part.isEmpty(), clicks ? part : QString()};
    }
    default:
        return {};
    }
}

// The press itself is kept: if the pointer comes back to the pressed part before the release, the
// next move restores the hold.
void RowPointer::leave() {
    m_over = QPersistentModelIndex();
    m_holding = false;
}

namespace {

// Told straight to the button: no filter, focus or grab of a real press takes part.
void tell(QWidget* button, QEvent&& event) {
    static_cast<QObject*>(button)->event(&event);
}

// `held` is the button state after the event: a press passes the left button, the final release
// none.
QMouseEvent mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons held) {
    return QMouseEvent(type, at, at, at, Qt::LeftButton, held, Qt::NoModifier);
}

} // namespace

// The button is entered before it is pressed, and the destructor undoes both in reverse order. The
// guarded pointer turns null if the button is deleted in between, and the destructor then sends
// nothing.
StampButtonLook::StampButtonLook(QWidget* button, bool pressed) : m_button(button), m_pressed(pressed) {
    if (!button)
        return;
    tell(button, QEnterEvent(QPointF(), QPointF(), QPointF()));
    if (pressed)
        tell(button, mouse(QEvent::MouseButtonPress, QRectF(button->rect()).center(), Qt::LeftButton));
}

StampButtonLook::~StampButtonLook() {
    if (!m_button)
        return;
    if (m_pressed) {
        // Let go off the button, so that the press ends without a click.
        const QPointF outside(-1, -1);
        tell(m_button, mouse(QEvent::MouseMove, outside, Qt::LeftButton));
        tell(m_button, mouse(QEvent::MouseButtonRelease, outside, Qt::NoButton));
    }
    tell(m_button, QEvent(QEvent::Leave));
}

} // namespace corvane
