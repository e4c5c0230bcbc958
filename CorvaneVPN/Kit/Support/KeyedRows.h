#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

#include <utility>

namespace corvane {

// Widgets of a short list kept by their item's key in a box layout: one is made when its item
// arrives, kept and shown anew while the item stays, moved to follow the items' order and let go
// when the item leaves. The rows sit from `offset` on (after a header) with `stretch`.
//
//     m_cards.assign(m_screen->plans(), [](const PlanShown& p) { return p.plan.code; },
//                    [this](const PlanShown& p) { return new PlanCardView(*m_screen, p.plan.code); },
//                    [](PlanCardView* card, const PlanShown& p, int) { card->showItem(p); });
template <typename Row> class KeyedRows {
public:
    KeyedRows() = default;
    explicit KeyedRows(QBoxLayout* layout, int offset = 0, int stretch = 0)
        : m_layout(layout), m_offset(offset), m_stretch(stretch) {}

    template <typename Items, typename KeyOf, typename Make, typename Show>
    void assign(const Items& items, KeyOf keyOf, Make make, Show show) {
        bool changed = false;
        QSet<QString> listed;
        int index = 0;
        for (const auto& item : items) {
            const QString key = keyOf(item);
            listed.insert(key);
            Row*& row = m_rows[key];
            // A new row shows its item before it joins the layout, which then measures it whole.
            const bool made = !row;
            if (made)
                row = make(item);
            changed = changed || made;
            show(row, item, index);
            if (m_layout->indexOf(row) != m_offset + index) {
                m_layout->removeWidget(row);
                m_layout->insertWidget(m_offset + index, row, m_stretch);
            }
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
            // A click inside it may be what made its item go.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_rows.erase(it);
            changed = true;
        }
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
    QBoxLayout* m_layout = nullptr;
    int m_offset = 0;
    int m_stretch = 0;
    QHash<QString, Row*> m_rows;
};

} // namespace corvane
