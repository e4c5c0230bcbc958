#pragma once

#include <QWidget>

class QListView;

namespace corvane {

class CorvaneVPNButton;
class InboxScreen;
class NotificationDelegate;
class NotificationRow;

// The inbox's items as a list view painted in the kit's look on a panel, with "Show Older" under
// it. The view is as tall as its rows up to the room the page gives it, and scrolls itself beyond:
// a long inbox lays out and paints the rows on screen, never the whole list. A row opens its item
// on a click, or on Return or Space on the current row; its remove button, or Delete, removes it.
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
    // The most the view may be tall: beyond, it scrolls.
    void setRoom(int room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const QString& id, const QString& area);
    void sync();
    void measureShown();

    InboxScreen& m_screen;
    QListView* m_view;
    NotificationDelegate* m_delegate;
    CorvaneVPNButton* m_older;
    int m_room = QWIDGETSIZE_MAX;
};

} // namespace corvane
