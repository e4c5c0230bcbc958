#include "Views/Team/InvitationsCard.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Screens/Team/InvitationsScreen.h"
#include "Type/CorvaneType.h"

namespace corvane {

using Variant = CorvaneVPNButtonStyle::Variant;

// One invitation: what joining means, the last answer's failure and the two answers.
class InvitationBlock : public Card {
public:
    InvitationBlock(InvitationsScreen& screen, const QString& id) : Card(16, 12) {
        auto* block = new QWidget;
        QVBoxLayout* lines = Stack::vertical(block, 10);
        m_line = new Text(QString(), CorvaneType::rowTitle().wrapping());
        lines->addWidget(m_line);
        m_notice = new Text(QString(), CorvaneType::rowDetail().wrapping());
        lines->addWidget(m_notice);
        m_error = new Text(QString(), CorvaneType::errorLine().wrapping());
        m_error->setObjectName(QStringLiteral("invitation-error"));
        lines->addWidget(m_error);
        m_buttons = new QWidget;
        QHBoxLayout* row = Stack::horizontal(m_buttons, 8);
        auto* decline = new CorvaneVPNButton(QStringLiteral("decline-") + id, QStringLiteral("Decline"),
                                             {Variant::outline, 32});
        auto* accept = new CorvaneVPNButton(QStringLiteral("accept-") + id, QStringLiteral("Accept and Join"),
                                            {Variant::cta, 32});
        connect(decline, &CorvaneVPNButton::clicked, &screen, [&screen, id] { screen.decline(id); });
        connect(accept, &CorvaneVPNButton::clicked, &screen, [&screen, id] { screen.accept(id); });
        row->addWidget(decline);
        row->addWidget(accept);
        row->addStretch(1);
        lines->addWidget(m_buttons);
        setContent(block);
    }

    void showItem(const InvitationShown& shown, const std::optional<QString>& error, bool busy) {
        m_line->setText(shown.line);
        m_notice->setText(shown.invitation.visibilityNotice);
        m_error->setVisible(error.has_value());
        m_error->setText(error.value_or(QString()));
        m_buttons->setEnabled(!busy);
    }

private:
    Text* m_line;
    Text* m_notice;
    Text* m_error;
    QWidget* m_buttons;
};

InvitationsCard::InvitationsCard(BillingModel& billing, QWidget* parent)
    : QWidget(parent), m_screen(new InvitationsScreen(billing, this)) {
    setObjectName(QStringLiteral("invitations-card"));
    Stack::vertical(this, 0)->setAlignment(Qt::AlignTop);
    auto* content = new QWidget;
    QVBoxLayout* blocks = Stack::vertical(content, 10);
    blocks->addWidget(new SectionHeader(QStringLiteral("Team invitations"), std::nullopt));
    m_blocks = KeyedRows<InvitationBlock>(blocks, {.offset = 1});
    layout()->addWidget(content);
    showInvitations();
    for (auto changed : {&InvitationsScreen::invitationsChanged, &InvitationsScreen::errorChanged,
                         &InvitationsScreen::busyChanged})
        connect(m_screen, changed, this, &InvitationsCard::showInvitations);
}

// Each time the card comes on screen with invitations, the list is asked for again.
void InvitationsCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_screen->invitations().isEmpty())
        m_screen->reload();
}

void InvitationsCard::showInvitations() {
    const QList<InvitationShown> invitations = m_screen->invitations();
    const std::optional<QString> error = m_screen->error();
    const bool busy = m_screen->busy();
    // After the header.
    m_blocks.assign(
        invitations, [](const InvitationShown& shown) { return shown.invitation.id; },
        [this](const InvitationShown& shown) { return new InvitationBlock(*m_screen, shown.invitation.id); },
        [&](InvitationBlock* block, const InvitationShown& shown, int) {
            block->showItem(shown, error, busy);
        });
    if (invitations.isEmpty()) {
        m_wasEmpty = true;
        hide();
        return;
    }
    const bool appearing = m_wasEmpty;
    m_wasEmpty = false;
    show();
    if (appearing && isVisible())
        m_screen->reload();
}

} // namespace corvane
