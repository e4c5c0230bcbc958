/*
 * Shows a model's rows at their full length inside a page that does the scrolling. The list's
 * height is fixed to the sum of its delegate's size hints, and it is summed again when rows come,
 * go or are reordered, when the width changes, or when refit() is called. Choosing a row, by key
 * or by click, ends in the chosen signal, and a new current row is brought into view through the
 * nearest scroll area above.
 */
#include "Views/Locations/PlaceListView.h"

#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/PaintedRows.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>

namespace corvane {

PlaceListView::PlaceListView(const QString& objectName, QWidget* parent) : QListView(parent) {
    setObjectName(objectName);
    setUpPaintedList(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAttribute(Qt::WA_Hover);
    setFixedHeight(0);
    FocusRing::followInput();
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (m_choosesOnClick)
            Q_EMIT chosen(index);
    });
}

void PlaceListView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &PlaceListView::fitLength);
    connect(model, &QAbstractItemModel::modelReset, this, &PlaceListView::fitLength);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PlaceListView::fitLength);
    fitLength();
}

// Rows of a kind share a height, so the sum is cheap even for thousands.
void PlaceListView::fitLength() {
    int length = 0;
    // Without a model the list has no rows and shrinks to nothing.
    const int rows = model() ? model()->rowCount() : 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Heights of 32, 56 and 56 make a list 144 high.
    for (int row = 0; row < rows; ++row)
        length += itemDelegate()->sizeHint(option, model()->index(row, 0)).height();
    setFixedHeight(length);
}

void PlaceListView::refit() {
    // The view keeps the positions of its rows, so they are laid out afresh along with the new
    // length.
    doItemsLayout();
    fitLength();
}

void PlaceListView::resizeEvent(QResizeEvent* event) {
    // refit() changes the height, which brings another resize; comparing widths is what ends that
    // round.
    const int before = event->oldSize().width();
    QListView::resizeEvent(event);
    // Rows that wrap take another height at another width.
    if (before != width())
        refit();
}

QRect PlaceListView::rowRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    return visualRect(model()->index(row, 0));
}

void PlaceListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The keys choose even where clicks don't. A disabled row leaves the key to the base
        // class.
        if (currentIndex().isValid() && (currentIndex().flags() & Qt::ItemIsEnabled)) {
            Q_EMIT chosen(currentIndex());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void PlaceListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    // The page scrolls, not the list: bring the row into the page's view.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget())
            continue;
        const QRect rect = visualRect(current);
        // ensureVisible() takes coordinates of the scrolled widget, not of this viewport.
        const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
        // The margin counts from the row's centre: a row 56 high asks for 36 each way, the whole
        // row and 8 more.
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 8);
        return;
    }
}

} // namespace corvane
