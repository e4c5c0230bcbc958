#include "Views/Team/MemberRow.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QMenu>

namespace corvane {

namespace T = TeamSheetText;
using Variant = CorvaneVPNButtonStyle::Variant;

MemberRow::MemberRow(TeamScreen& screen, const QString& memberID, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_id(memberID) {
    QVBoxLayout* column = Stack::vertical(this, 0);
    m_divider = new RowDivider;
    column->addWidget(m_divider);
    auto* row = new QWidget;
    QHBoxLayout* layout = Stack::horizontal(row, 12, Stack::Insets::symmetric(16, 10));
    m_avatar = new Avatar(QString(), 32);
    layout->addWidget(m_avatar);
    auto* labels = new QWidget;
    QVBoxLayout* lines = Stack::vertical(labels, 2);
    m_title = new Text(QString(), CorvaneType::itemTitle());
    lines->addWidget(m_title);
    m_detail = new Text(QString(), CorvaneType::caption());
    lines->addWidget(m_detail);
    layout->addWidget(labels, 1);
    m_pill = new StatusPill(QString(), StatusPill::Tone::neutral, false);
    layout->addWidget(m_pill);

    m_control =
        new CorvaneVPNButton(QStringLiteral("member-menu-") + memberID, QString(), {Variant::ghost, 30});
    m_menu = new QMenu(m_control);
    m_menu->setObjectName(QStringLiteral("member-actions-") + memberID);
    QMenu* roles = m_menu->addMenu(QStringLiteral("Role"));
    for (const Team::Role role : {Team::Role::member, Team::Role::admin}) {
        QAction* choice = roles->addAction(T::roleName(role));
        choice->setObjectName(QStringLiteral("role-") + T::roleName(role).toLower());
        choice->setCheckable(true);
        choice->setData(int(role));
        connect(choice, &QAction::triggered, this, [this, role] { m_screen.setRole(m_id, role); });
        m_roles.append(choice);
    }
    QMenu* limits = m_menu->addMenu(QStringLiteral("Device Limit"));
    for (const qint64 limit : T::deviceChoices()) {
        QAction* choice = limits->addAction(QString());
        choice->setObjectName(QStringLiteral("limit-%1").arg(limit));
        choice->setData(limit);
        connect(choice, &QAction::triggered, this, [this, limit] { m_screen.setDeviceLimit(m_id, limit); });
        m_limits.append(choice);
    }
    m_separator = m_menu->addSeparator();
    m_remove = m_menu->addAction(QString());
    m_remove->setObjectName(QStringLiteral("remove"));
    connect(m_remove, &QAction::triggered, this, [this] { m_screen.askToRemove(m_id); });
    connect(m_control, &CorvaneVPNButton::clicked, m_menu,
            [this] { m_menu->popup(m_control->mapToGlobal(QPoint(0, m_control->height()))); });
    layout->addWidget(m_control);
    column->addWidget(row);
}

void MemberRow::showItem(const MemberShown& shown, bool first) {
    const TeamMemberDetails& member = shown.details;
    m_divider->setVisible(!first);
    m_avatar->setInitials(shown.initials);
    m_title->setText(shown.title);
    m_detail->setText(shown.detail);
    m_pill->setVisible(!shown.manageable);
    m_pill->setContent(shown.pill, StatusPill::Tone::neutral);
    m_control->setVisible(shown.manageable);
    m_control->setText(T::roleName(member.member.role));
    for (QAction* choice : m_roles)
        choice->setChecked(Team::Role(choice->data().toInt()) == member.member.role);
    for (QAction* choice : m_limits) {
        const qint64 limit = choice->data().toLongLong();
        choice->setText(QStringLiteral("%1 devices%2")
                            .arg(limit)
                            .arg(limit == member.deviceLimit ? QStringLiteral(" ✓") : QString()));
    }
    // An action, not a widget: made while the row is an invitation.
    if (member.member.invited && !m_resend) {
        m_resend = new QAction(QStringLiteral("Resend Invitation"), m_menu);
        m_resend->setObjectName(QStringLiteral("resend"));
        connect(m_resend, &QAction::triggered, this, [this] { m_screen.resend(m_id); });
        m_menu->insertAction(m_separator, m_resend);
    } else if (!member.member.invited && m_resend) {
        delete m_resend;
        m_resend = nullptr;
    }
    m_remove->setText(member.member.invited ? QStringLiteral("Cancel Invitation")
                                            : QStringLiteral("Remove from Team"));
}

} // namespace corvane
