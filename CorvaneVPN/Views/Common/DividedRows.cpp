/*
 * Keeps a list of rows paired with dividers and mirrors it in a column layout, two items to a row.
 * placeRow changes both together, and an event filter on the rows works out the dividers again
 * when one shows or hides.
 */
#include "Views/Common/DividedRows.h"

#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

DividedRows::DividedRows(QWidget* parent) : QWidget(parent), m_column(Stack::vertical(this, 0)) {}

void DividedRows::placeRow(QWidget* row, int index) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).row == row)
            at = i;
    if (at == index)
        return;
    Entry entry;
    if (at >= 0) {
        entry = m_rows.takeAt(at);
        m_column->removeWidget(entry.divider);
        m_column->removeWidget(entry.row);
    } else {
        entry = {row, new RowDivider(this)};
        row->setParent(this);
        row->installEventFilter(this);
    }
    // The index counts places after the row was taken out: with A, B, C, placing A at 2 gives B,
    // C, A. A larger index appends.
    index = std::min(index, int(m_rows.size()));
    m_rows.insert(index, entry);
    // Each row sits under its divider.
    m_column->insertWidget(2 * index, entry.divider);
    m_column->insertWidget(2 * index + 1, entry.row);
    refreshDividers();
}

bool DividedRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        refreshDividers();
    return QWidget::eventFilter(watched, event);
}

// A divider needs its own row and some earlier row to show: with A hidden and B and C showing,
// only C's appears. isHidden reads the row's own state, so this also works before the column is on
// screen.
void DividedRows::refreshDividers() {
    bool above = false;
    for (const Entry& entry : m_rows) {
        const bool shown = !entry.row->isHidden();
        entry.divider->setVisible(shown && above);
        above = above || shown;
    }
}

} // namespace corvane
