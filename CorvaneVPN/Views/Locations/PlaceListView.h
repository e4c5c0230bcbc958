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
    // Whether a click on a row chooses it (the picker's rows), or only the keys do (rows whose
    // buttons take the clicks).
    void setChoosesOnClick(bool chooses) { m_choosesOnClick = chooses; }
    // Lays the rows out again and takes their height, after their heights changed.
    void refit();
    // The row's place in the viewport; empty for no row.
    QRect rowRect(int row) const;

Q_SIGNALS:
    void chosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLength();

    bool m_choosesOnClick = true;
};

} // namespace corvane
