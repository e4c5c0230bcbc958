/*
 * Lays out one invitation as a row and fills it from a ReferralInvite. The constructor creates the
 * widgets empty and then calls showInvite(), so a new row and a changed one take the same path.
 * The owner calls setFirst() whenever the order changes, because a row does not know its place in
 * the list.
 */
#include "Views/Referral/InviteRow.h"

#include "Views/Common/PanelCard.h"

#include "Model/ReferralCopy.h"
#include "Screens/Referral/ReferralDecisions.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ReferralDecisions;

namespace {

struct PillColors {
    Color text;
    Color fill;
};

// The capped case leaves the switch for the muted colours at the end, which also gives a return
// value for a status outside the listed ones.
PillColors pillColors(ReferralInvite::Status status) {
    switch (status) {
    case ReferralInvite::Status::pending:
        return {P::amberText, P::amberTint};
    case ReferralInvite::Status::granted:
        return {P::greenText, P::greenTint};
    case ReferralInvite::Status::capped:
        break;
    }
    return {P::mutedForeground, Look::trackFill};
}

} // namespace

InviteRow::InviteRow(const ReferralInvite& invite, QWidget* parent) : QWidget(parent) {
    auto* column = Stack::vertical(this, 0);
    m_divider = new RowDivider(this);
    column->addWidget(m_divider);
    auto* row = Stack::row(12, {20, 12, 20, 12});
    m_avatar = new Avatar(QString(), 32, this);
    row->addWidget(m_avatar);
    auto* texts = Stack::column(2);
    m_name = new Text(QString(), CorvaneType::itemTitle().eliding(Qt::ElideRight), this);
    texts->addWidget(m_name);
    m_detail = new Text(QString(), CorvaneType::caption(), this);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    m_pill = new PanelCard(Look::trackFill, Look::trackFill, 6, this);
    m_pill->setObjectName(QStringLiteral("status"));
    m_status = new Text(QString(), CorvaneType::badge(), m_pill);
    Stack::horizontal(m_pill, 0, {10, 4, 10, 4})->addWidget(m_status);
    row->addWidget(m_pill);
    column->addLayout(row);
    showInvite(invite);
}

void InviteRow::showInvite(const ReferralInvite& invite) {
    // The object name follows the invitation's id, so it must be set again with each invitation
    // and not just at construction.
    setObjectName(QStringLiteral("invite-") + invite.id);
    m_avatar->setInitials(D::inviteInitial(invite));
    m_name->setText(D::inviteName(invite));
    m_detail->setText(D::inviteDetail(invite));
    const PillColors colors = pillColors(invite.status);
    // The same colour goes in twice, as in the constructor, so the pill shows no separate outline.
    m_pill->setColors(colors.fill, colors.fill);
    m_status->setText(ReferralCopy::status(invite));
    m_status->setStyle(CorvaneType::badge().colored(colors.text));
    // Joins name and status into one phrase, such as the name followed by ", Pending", so the
    // status does not depend on the pill's colour.
    setAccessibleName(D::inviteName(invite) + QStringLiteral(", ") + ReferralCopy::status(invite));
}

void InviteRow::setFirst(bool first) {
    m_divider->setVisible(!first);
}

} // namespace corvane
