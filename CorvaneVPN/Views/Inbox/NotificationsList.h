#pragma once

#include <QWidget>

class QListView;

namespace corvane {

class CorvaneVPNButton;
class InboxScreen;
class NotificationDelegate;
class NotificationRow;

// The inbox's items as a list view painted in the kit's look on a panel, as tall as its rows
// inside the page's scrolling, with "Show Older" under it. A row opens its item on a click, or on
// Return or Space on the current row; its remove button, or Delete, removes it.
class NotificationsList : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsList(InboxScreen& screen, QWidget* parent = nullptr);

    QListView* view() const { return m_view; }
    CorvaneVPNButton* olderButton() const { return m_older; }
    // The ids of the items listed, in order.
    QStringList listed() const;
    // Where an area ("open", "remove") of a row is, in the view's viewport: for a test's click.
    QRect areaRect(int row, const QString& name) const;
    // The hidden row as it paints the item at `row`.
    NotificationRow* paintedRow(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const QString& id, const QString& area);
    void sync();

    InboxScreen& m_screen;
    QListView* m_view;
    NotificationDelegate* m_delegate;
    CorvaneVPNButton* m_older;
};

} // namespace corvane
