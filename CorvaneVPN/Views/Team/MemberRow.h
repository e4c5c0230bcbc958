#pragma once

#include "Screens/Team/TeamScreen.h"

#include <QList>
#include <QWidget>

class QAction;
class QMenu;

namespace corvane {

class Avatar;
class CorvaneVPNButton;
class RowDivider;
class StatusPill;
class Text;

// One member or invitation on the team sheet, made once for it and updated in place: who it is,
// and a pill, or for a manager a menu of its role, device limit, resending and removing.
class MemberRow : public QWidget {
    Q_OBJECT
public:
    MemberRow(TeamScreen& screen, const QString& memberID, QWidget* parent = nullptr);

    // `first` leaves out the divider above it.
    void showItem(const MemberShown& member, bool first);

private:
    TeamScreen& m_screen;
    QString m_id;
    RowDivider* m_divider;
    Avatar* m_avatar;
    Text* m_title;
    Text* m_detail;
    StatusPill* m_pill;
    CorvaneVPNButton* m_control;
    QMenu* m_menu;
    QList<QAction*> m_roles;
    QList<QAction*> m_limits;
    QAction* m_separator;
    // Only for an invitation.
    QAction* m_resend = nullptr;
    QAction* m_remove;
};

} // namespace corvane
