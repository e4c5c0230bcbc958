/*
 * Keeps a list view sized to the inbox's rows and turns clicks and keys into reading or removing
 * an item. Work starts when the viewport is resized and the delegate learns its width; before
 * that, sync does nothing. From then on model changes and a new room go through sync, which sets
 * the view's height, lays out and calls measureShown, while scrolling calls measureShown directly.
 * Clicks come from the delegate and keys from eventFilter, and both end in act.
 */
#include "Views/Inbox/NotificationsList.h"

#include "Views/Common/PanelCard.h"
#include "Views/Inbox/NotificationDelegate.h"
#include "Views/Inbox/NotificationRow.h"

#include "Screens/Inbox/InboxScreen.h"
#include "Screens/ScreenClock.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/PaintedRows.h"
#include "Kit/Support/Shows.h"

#include <QKeyEvent>
#include <QListView>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace corvane {

NotificationsList::NotificationsList(InboxScreen& screen, QWidget* parent)
    : QWidget(parent), m_screen(screen) {
    auto* column = Stack::vertical(this, 12);
    auto* panel = new PanelCard(Corvane::Palette::panel, Corvane::Palette::panel, 12, this);
    panel->setObjectName(QStringLiteral("list"));
    m_view = new QListView(panel);
    m_view->setObjectName(QStringLiteral("inbox.rows"));
    m_view->setAccessibleName(QStringLiteral("Notifications"));
    setUpPaintedList(m_view);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // No height until sync has a width to measure the rows at.
    m_view->setFixedHeight(0);
    m_view->setModel(screen.rows());
    m_delegate = new NotificationDelegate(screen, m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->installEventFilter(this);
    // Keys arrive at the view, but resizes and the pointer's leaving are watched on its viewport,
    // so both need the filter.
    m_view->viewport()->installEventFilter(this);
    FocusRing::followInput();
    Stack::vertical(panel, 0)->addWidget(m_view);
    column->addWidget(panel);

    m_older = new CorvaneVPNButton(QStringLiteral("showOlder"), QStringLiteral("Show Older"),
                                   {CorvaneVPNButtonStyle::Variant::outline, 30}, this);
    connect(m_older, &QAbstractButton::clicked, &screen, &InboxScreen::showOlder);
    shows(m_older, &screen, &InboxScreen::showsOlderChanged, &InboxScreen::showsOlder, &QWidget::setVisible);
    column->addWidget(m_older, 0, Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    connect(m_delegate, &NotificationDelegate::clicked, this, &NotificationsList::act);
    // Connected after setModel, so the view has taken in a change before sync lays it out again.
    QAbstractItemModel* rows = screen.rows();
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, changed, this, &NotificationsList::sync);
    connect(rows, &QAbstractItemModel::modelReset, this, &NotificationsList::sync);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &NotificationsList::sync);
    // An item that becomes read changes its title's style and loses its dot, so its height may
    // change and changed data needs sync too.
    connect(rows, &QAbstractItemModel::dataChanged, this, &NotificationsList::sync);
    // A minute on, only the times change: painted again, measured never.
    connect(screen.clock(), &ScreenClock::nowChanged, m_view->viewport(), qOverload<>(&QWidget::update));
    // Rows scrolled into sight may still have guessed heights.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &NotificationsList::measureShown);
}

QStringList NotificationsList::listed() const {
    QStringList ids;
    for (const InboxNotification& item : m_screen.rows()->items())
        ids.append(item.id);
    return ids;
}

QRect NotificationsList::areaRect(int row, const QString& name) const {
    const QModelIndex index = m_screen.rows()->index(row);
    return m_delegate->areaRect(index, m_view->visualRect(index), name);
}

NotificationRow* NotificationsList::paintedRow(int row) const {
    const QModelIndex index = m_screen.rows()->index(row);
    return m_delegate->rowFor(index, m_view->visualRect(index));
}

void NotificationsList::act(const QString& id, const QString& area) {
    // A name other than these two does nothing.
    if (area == QLatin1String("open"))
        m_screen.read(id);
    else if (area == QLatin1String("remove"))
        m_screen.remove(id);
}

void NotificationsList::setRoom(int room) {
    if (room == m_room)
        return;
    // The room also bounds how many rows heightUpTo measures, so a new one needs the whole of sync
    // and not just a new height.
    m_room = room;
    sync();
}

// The view is as tall as its rows up to its room, measured at its width once it has one: only
// the rows that fit are measured.
void NotificationsList::sync() {
    if (m_delegate->width() <= 0)
        return;
    // The sum may pass the room by part of a row: with a room of 400 and rows of 150 it reaches
    // 450 and is cut to 400, while two such rows leave the view 300 tall.
    m_view->setFixedHeight(std::min(m_delegate->heightUpTo(m_room), m_room));
    m_view->doItemsLayout();
    measureShown();
}

// The rows in sight are measured before they paint; rows above them keep their heights, so the
// rows in sight keep their places. Rows that came out shorter than guessed bring more into sight.
void NotificationsList::measureShown() {
    const int bottom = m_view->viewport()->height();
    const QStyleOptionViewItem option;
    bool changed = true;
    while (changed) {
        changed = false;
        QModelIndex index = m_view->indexAt(QPoint(0, 0));
        // The first row may start above the viewport. With a height of 300, a first top of -40 and
        // rows of 100, the tops are -40, 60, 160 and 260, so four rows are measured. The tops are
        // added up from sizeHint because the view still holds the old layout. An empty list has no
        // valid index and skips the loop.
        for (int top = index.isValid() ? m_view->visualRect(index).top() : bottom;
             index.isValid() && top < bottom; index = index.siblingAtRow(index.row() + 1)) {
            // measure stands first in the condition so that it runs for each row in sight, even
            // after an earlier one has changed.
            changed = m_delegate->measure(index) || changed;
            top += m_delegate->sizeHint(option, index).height();
        }
        // The new layout can bring other rows into sight, so another pass follows. It can also
        // move the scroll bar and so call this method again. Both come to an end because a
        // measured row reports no change until its item or the width differs.
        if (changed)
            m_view->doItemsLayout();
    }
}

bool NotificationsList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Resize) {
            const int width = static_cast<QResizeEvent*>(event)->size().width();
            // sync sets the view's height, which resizes the viewport again; comparing widths
            // keeps that from measuring everything anew.
            if (width != m_delegate->width()) {
                m_delegate->setWidth(width);
                sync();
            }
        } else if (event->type() == QEvent::Leave) {
            m_delegate->clearHover();
            // Forgetting the hover draws nothing by itself, so the viewport is repainted to take
            // the remove mark away.
            m_view->viewport()->update();
        }
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        // A copy, since act may remove the item it was read from.
        const QString id = m_screen.rows()->at(current.row()).id;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            act(id, QStringLiteral("open"));
            // Returning true keeps the key from the list view. Keys not handled here go on to it,
            // as does a key pressed with no current row.
            return true;
        case Qt::Key_Delete:
            act(id, QStringLiteral("remove"));
            return true;
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
