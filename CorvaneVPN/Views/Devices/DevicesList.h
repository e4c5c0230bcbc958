#pragma once

#include "Screens/Devices/DevicesScreen.h"

#include <QPersistentModelIndex>
#include <QStringList>
#include <QWidget>

class QListView;

namespace corvane {

class Animation;
class Card;
class DeviceDelegate;
class DeviceRow;
class ExpandToggle;
class SectionHeader;

// The "Signed in" section of the devices page: its summary, a toggle between this computer alone
// and every device, and the devices as a list view painted in the kit's look. A row's buttons
// answer a click and, on the current row, the keyboard: Return or Space for Sign Out or Remove, F2
// to rename.
class DevicesList : public QWidget {
    Q_OBJECT
public:
    DevicesList(DevicesScreen& screen, QWidget* parent = nullptr);

    SectionHeader* header() const { return m_header; }
    ExpandToggle* toggle() const { return m_toggle; }
    QListView* view() const { return m_view; }
    DeviceDelegate* delegate() const { return m_delegate; }
    bool isExpanded() const { return m_expanded; }
    // The ids of the devices listed, in order.
    QStringList listed() const;
    // The open name editor, if any.
    DeviceRow* editor() const;
    // Where a row's button is, in the view's viewport: for a test's click.
    QRect buttonRect(int row, const QString& objectName) const;

Q_SIGNALS:
    // Sign Out on this computer's row.
    void signOutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Motion { atOnce, animated };

    void act(const QString& deviceID, const QString& button);
    void sync(Motion motion = Motion::atOnce);
    void syncEditor();
    DeviceRow* makeEditor(const DeviceItem& item, QWidget* parent);

    DevicesScreen& m_screen;
    SectionHeader* m_header;
    ExpandToggle* m_toggle;
    Card* m_card;
    QListView* m_view;
    DeviceDelegate* m_delegate;
    bool m_expanded = false;
    // The view's height on its way from one to the other, 0 to 1.
    Animation* m_height;
    int m_heightFrom = 0;
    int m_heightTo = 0;
    QPersistentModelIndex m_editing;
    // What was typed in the name editor, should the list have to make it again.
    QString m_draftID;
    QString m_draft;
};

} // namespace corvane
