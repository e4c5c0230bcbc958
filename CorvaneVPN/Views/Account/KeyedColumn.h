#pragma once

#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace corvane {

// The rows of a short list in a column, kept by the key of what each shows: a row that stays keeps
// its widgets and is only shown anew, one that comes is made, one that goes is let go, and the rows
// follow the list's order. Hairlines go between the rows, after each one, or nowhere.
template <typename Item> class KeyedColumn {
public:
    enum class Dividers { none, between, after };
    using Key = std::function<QString(const Item&)>;
    using Make = std::function<QWidget*(const Item&)>;
    using Show = std::function<void(QWidget*, const Item&)>;

    // `column` is laid out in a vertical stack, `spacing` apart, holding only the rows.
    KeyedColumn(QWidget* column, Key key, Make make, Show show, Dividers dividers = Dividers::none,
                int spacing = 0)
        : m_column(column), m_layout(Stack::vertical(column, spacing)), m_key(std::move(key)),
          m_make(std::move(make)), m_show(std::move(show)), m_dividers(dividers) {}

    void assign(const QList<Item>& items) {
        QHash<QString, Kept> kept;
        for (const Item& item : items) {
            const QString key = m_key(item);
            Kept row = m_rows.take(key);
            kept.insert(key, row.holder ? row : made(item));
        }
        // The row of a clicked button may be among these: it goes once the click has returned.
        for (const Kept& gone : std::as_const(m_rows)) {
            m_layout->removeWidget(gone.holder);
            gone.holder->hide();
            gone.holder->deleteLater();
        }
        m_rows = kept;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Kept& row = m_rows[m_key(items[i])];
            m_show(row.row, items[i]);
            if (m_dividers == Dividers::between)
                row.divider->setVisible(i > 0);
            if (m_layout->indexOf(row.holder) != int(i)) {
                m_layout->removeWidget(row.holder);
                m_layout->insertWidget(int(i), row.holder);
            }
            row.holder->setVisible(true);
        }
    }

    // The row made for that key; null when none shows.
    QWidget* row(const QString& key) const { return m_rows.value(key).row; }
    qsizetype size() const { return m_rows.size(); }

private:
    struct Kept {
        QWidget* holder = nullptr;
        QWidget* row = nullptr;
        RowDivider* divider = nullptr;
    };

    Kept made(const Item& item) {
        Kept row;
        row.row = m_make(item);
        if (m_dividers == Dividers::none) {
            row.holder = row.row;
            row.row->setParent(m_column);
            return row;
        }
        row.holder = new QWidget(m_column);
        QBoxLayout* stack = Stack::vertical(row.holder, 0);
        row.divider = new RowDivider(row.holder);
        row.row->setParent(row.holder);
        if (m_dividers == Dividers::between)
            stack->addWidget(row.divider);
        stack->addWidget(row.row);
        if (m_dividers == Dividers::after)
            stack->addWidget(row.divider);
        return row;
    }

    QWidget* m_column;
    QBoxLayout* m_layout;
    Key m_key;
    Make m_make;
    Show m_show;
    Dividers m_dividers;
    QHash<QString, Kept> m_rows;
};

} // namespace corvane
