#pragma once

#include "Models/Account/Referral.h"

#include <QWidget>

namespace corvane {

class Avatar;
class PanelCard;
class Text;

// One invitation: the friend's initial and name, when they joined (or that they have not yet
// connected), and its status as a pill; a divider above it unless it is the first. It shows a
// changed invitation in place.
class InviteRow : public QWidget {
    Q_OBJECT
public:
    explicit InviteRow(const ReferralInvite& invite, QWidget* parent = nullptr);

    void showInvite(const ReferralInvite& invite);
    void setFirst(bool first);

private:
    QWidget* m_divider;
    Avatar* m_avatar;
    Text* m_name;
    Text* m_detail;
    PanelCard* m_pill;
    Text* m_status;
};

} // namespace corvane
