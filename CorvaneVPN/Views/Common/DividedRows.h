#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <utility>

class QVBoxLayout;

namespace corvane {

class RowDivider;

// A column of rows with a hairline between neighbouring rows that show: a row that hides takes its
// divider with it, so a card of rows that come and go stays divided right.
class DividedRows : public QWidget {
    Q_OBJECT
public:
    explicit DividedRows(QWidget* parent = nullptr);

    void addRow(QWidget* row) { placeRow(row, int(m_rows.size())); }
    // Puts the row at the index among the rows; one that is not there yet joins them.
    void placeRow(QWidget* row, int index);
    // Out of the column at once, deleted later: the click that removes it may come from inside it.
    void removeRow(QWidget* row);
    QList<QWidget*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* row;
        RowDivider* divider;
    };
    void refreshDividers();

    QVBoxLayout* m_column;
    QList<Entry> m_rows;
};

// The rows of a short list kept by key: a row whose item stays keeps its widget and is shown
// anew, one for an item that comes is made, one whose item went goes, and the order follows the
// list.
template <typename Row> class RowsByKey {
public:
    explicit RowsByKey(DividedRows* column) : m_column(column) {}

    // `make(item)` makes the row of a new item; `show(row, item)` shows each item in its row.
    template <typename Item, typename KeyOf, typename Make, typename Show>
    void show(const QList<Item>& items, KeyOf keyOf, Make make, Show show) {
        QSet<QString> wanted;
        for (const Item& item : items)
            wanted.insert(keyOf(item));
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (wanted.contains(it.key())) {
                ++it;
                continue;
            }
            m_column->removeRow(it.value());
            it = m_rows.erase(it);
        }
        int index = 0;
        for (const Item& item : items) {
            const QString key = keyOf(item);
            Row*& row = m_rows[key];
            if (!row)
                row = make(item);
            m_column->placeRow(row, index++);
            show(row, item);
        }
    }
    Row* row(const QString& key) const { return m_rows.value(key); }
    qsizetype size() const { return m_rows.size(); }

private:
    DividedRows* m_column;
    QHash<QString, Row*> m_rows;
};

} // namespace corvane
