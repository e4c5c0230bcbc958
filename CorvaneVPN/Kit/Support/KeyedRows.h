#pragma once

#include "Kit/Primitives/Rows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace corvane {

// Where the hairlines of keyed rows go: none, between neighbouring rows that show, or after each
// row that shows.
enum class RowDividers { none, between, after };

// Where keyed rows sit in their box layout: from `offset` on (after a header), each with `stretch`.
struct RowPlacement {
    int offset = 0;
    int stretch = 0;
    RowDividers dividers = RowDividers::none;
};

// The hairline of each keyed row, beside it in the layout. It watches its row, since a row that
// hides itself takes its hairline with it and may leave the one below without a neighbour above.
class RowDividerKeeper : public QObject {
public:
    RowDividerKeeper(QBoxLayout* layout, RowDividers dividers)
        : QObject(layout), m_layout(layout), m_dividers(dividers) {}

    RowDivider* dividerOf(QWidget* row) {
        RowDivider*& divider = m_byRow[row];
        if (!divider) {
            divider = new RowDivider(m_layout->parentWidget());
            row->installEventFilter(this);
        }
        return divider;
    }

    void letGo(QWidget* row) {
        row->removeEventFilter(this);
        if (RowDivider* divider = m_byRow.take(row)) {
            m_layout->removeWidget(divider);
            divider->hide();
            divider->deleteLater();
        }
    }

    // The hairlines follow the rows that show, in the layout's order.
    void refresh() {
        bool above = false;
        for (int i = 0; i < m_layout->count(); ++i) {
            QWidget* row = m_layout->itemAt(i)->widget();
            RowDivider* divider = m_byRow.value(row);
            if (!divider)
                continue;
            const bool shown = !row->isHidden();
            divider->setVisible(m_dividers == RowDividers::after ? shown : shown && above);
            above = above || shown;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    QBoxLayout* m_layout;
    RowDividers m_dividers;
    QHash<QWidget*, RowDivider*> m_byRow;
};

// Widgets of a short list kept by their item's key in a box layout: one is made when its item
// arrives and shows the item before it joins the layout, one is kept and shown anew while its item
// stays, moved to follow the items' order, and let go when its item leaves. `show` takes the row
// and the item, and the index among the items when it asks for one.
//
//     m_cards.assign(m_screen->plans(), [](const PlanShown& p) { return p.plan.code; },
//                    [this](const PlanShown& p) { return new PlanCardView(*m_screen, p.plan.code); },
//                    [](PlanCardView* card, const PlanShown& p, int) { card->showItem(p); });
template <typename Row> class KeyedRows {
public:
    KeyedRows() = default;
    explicit KeyedRows(QBoxLayout* layout, RowPlacement placement = {})
        : m_layout(layout), m_placement(placement),
          m_dividers(placement.dividers == RowDividers::none
                         ? nullptr
                         : new RowDividerKeeper(layout, placement.dividers)) {}

    template <typename Items, typename KeyOf, typename Make, typename Show>
    void assign(const Items& items, KeyOf keyOf, Make make, Show show) {
        bool changed = false;
        QSet<QString> listed;
        int index = 0;
        for (const auto& item : items) {
            const QString key = keyOf(item);
            listed.insert(key);
            Row*& row = m_rows[key];
            const bool made = !row;
            if (made) {
                row = make(item);
                // Under its column before it shows anything, never a window of its own.
                if (!row->parentWidget() && m_layout->parentWidget())
                    row->setParent(m_layout->parentWidget());
            }
            changed = changed || made;
            if constexpr (std::is_invocable_v<Show&, Row*, decltype(item), int>)
                show(row, item, index);
            else
                show(row, item);
            place(row, index);
            // Shown now, not on the next turn: under a parent that is not on screen yet, a row
            // still marked hidden would be left out when the layout is first measured.
            if (made)
                row->show();
            ++index;
        }
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (listed.contains(it.key())) {
                ++it;
                continue;
            }
            // Out of the layout at once, deleted later: a click inside it may be what made its item go.
            if (m_dividers)
                m_dividers->letGo(it.value());
            m_layout->removeWidget(it.value());
            it.value()->hide();
            it.value()->deleteLater();
            it = m_rows.erase(it);
            changed = true;
        }
        if (m_dividers)
            m_dividers->refresh();
        // Every layout above measures the rows anew at its next look, even before the turns that
        // would carry the news up a level at a time.
        if (changed)
            for (QWidget* widget = m_layout->parentWidget(); widget && !widget->isWindow();
                 widget = widget->parentWidget())
                widget->updateGeometry();
    }

    Row* row(const QString& key) const { return m_rows.value(key); }
    qsizetype size() const { return m_rows.size(); }

private:
    // The row sits at its index among the rows, with its hairline above or below it.
    void place(Row* row, int index) {
        if (!m_dividers) {
            const int at = m_placement.offset + index;
            if (m_layout->indexOf(row) != at) {
                m_layout->removeWidget(row);
                m_layout->insertWidget(at, row, m_placement.stretch);
            }
            return;
        }
        const int at = m_placement.offset + 2 * index;
        QWidget* divider = m_dividers->dividerOf(row);
        const bool above = m_placement.dividers == RowDividers::between;
        QWidget* first = above ? divider : static_cast<QWidget*>(row);
        QWidget* second = above ? static_cast<QWidget*>(row) : divider;
        if (m_layout->indexOf(first) == at && m_layout->indexOf(second) == at + 1)
            return;
        m_layout->removeWidget(first);
        m_layout->removeWidget(second);
        m_layout->insertWidget(at, first, above ? 0 : m_placement.stretch);
        m_layout->insertWidget(at + 1, second, above ? m_placement.stretch : 0);
    }

    QBoxLayout* m_layout = nullptr;
    RowPlacement m_placement;
    RowDividerKeeper* m_dividers = nullptr;
    QHash<QString, Row*> m_rows;
};

} // namespace corvane
