#pragma once

#include <QList>
#include <QWidget>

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

} // namespace corvane
