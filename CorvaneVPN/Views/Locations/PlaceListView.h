#pragma once

#include <QListView>

namespace corvane {

// A list of places inside a page that scrolls as a whole: the view is as tall as its rows and
// leaves the scrolling to the page, which shows (and so paints) only the rows on screen. Its
// delegate says each row's height. A click, Return, Enter or Space on a row chooses it; the arrows
// step between rows and the page follows the current one.
class PlaceListView : public QListView {
    Q_OBJECT
public:
    explicit PlaceListView(const QString& objectName, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The row's place in the viewport; empty for no row.
    QRect rowRect(int row) const;

Q_SIGNALS:
    void chosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void fitLength();
};

} // namespace corvane
