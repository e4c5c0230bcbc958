#include "Views/Team/InvitationsCard.h"

#include "Views/Common/ModelValues.h"

#include "Billing/BillingModel.h"
#include "Billing/PurchaseErrorText.h"
#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

QString invitationLine(const TeamInvitation& invitation) {
    const QString role =
        invitation.role == Team::Role::admin ? QStringLiteral("an admin") : QStringLiteral("a member");
    return QStringLiteral("Join %1 as %2").arg(invitation.teamName, role);
}

InvitationsCard::InvitationsCard(BillingModel& billing, QWidget* parent)
    : QWidget(parent), m_billing(billing) {
    setObjectName(QStringLiteral("invitations-card"));
    Stack::vertical(this, 0)->setAlignment(Qt::AlignTop);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

// Each time the card comes on screen with invitations, the list is asked for again; a failure is
// silent.
void InvitationsCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_billing.invitations().isEmpty())
        launch(reload(), this);
}

QCoro::Task<> InvitationsCard::reload() {
    QCoro::Task<> reloading = m_billing.reloadInvitations();
    co_await guarded(this, std::move(reloading));
}

// Later, not now: the clicked button that asked for the rebuild is inside the old content.
void InvitationsCard::rebuild() {
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
        m_content = nullptr;
    }
    const QList<TeamInvitation> invitations = (*m_reads)(m_billing, BillingValues::invitations);
    if (invitations.isEmpty()) {
        m_error.reset();
        m_wasEmpty = true;
        hide();
        return;
    }
    const bool appearing = m_wasEmpty;
    m_wasEmpty = false;
    m_content = new QWidget;
    QVBoxLayout* column = Stack::vertical(m_content, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Team invitations"), std::nullopt));
    for (const TeamInvitation& invitation : invitations) {
        auto* block = new QWidget;
        QVBoxLayout* lines = Stack::vertical(block, 10);
        lines->addWidget(new Text(invitationLine(invitation), CorvaneType::rowTitle().wrapping()));
        lines->addWidget(new Text(invitation.visibilityNotice, CorvaneType::rowDetail().wrapping()));
        if (m_error) {
            auto* error = new Text(*m_error, CorvaneType::errorLine().wrapping());
            error->setObjectName(QStringLiteral("invitation-error"));
            lines->addWidget(error);
        }
        auto* buttons = new QWidget;
        QHBoxLayout* row = Stack::horizontal(buttons, 8);
        auto* decline = new CorvaneVPNButton(QStringLiteral("decline-") + invitation.id,
                                             QStringLiteral("Decline"), {Variant::outline, 32});
        auto* accept = new CorvaneVPNButton(QStringLiteral("accept-") + invitation.id,
                                            QStringLiteral("Accept and Join"), {Variant::cta, 32});
        connect(decline, &CorvaneVPNButton::clicked, this, [this, invitation] {
            run([this, invitation] { return m_billing.declineInvitation(invitation); });
        });
        connect(accept, &CorvaneVPNButton::clicked, this, [this, invitation] {
            run([this, invitation] { return m_billing.acceptInvitation(invitation); });
        });
        row->addWidget(decline);
        row->addWidget(accept);
        row->addStretch(1);
        buttons->setEnabled(!m_busy);
        lines->addWidget(buttons);
        column->addWidget(new Card(16, 12, block));
    }
    layout()->addWidget(m_content);
    show();
    if (appearing && isVisible())
        launch(reload(), this);
}

void InvitationsCard::run(std::function<QCoro::Task<>()> operation) {
    m_busy = true;
    m_error.reset();
    rebuild();
    launch(runOperation(std::move(operation)), this);
}

QCoro::Task<> InvitationsCard::runOperation(std::function<QCoro::Task<>()> operation) {
    std::exception_ptr error;
    try {
        QCoro::Task<> working = operation();
        co_await guarded(this, std::move(working));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        m_error = purchaseErrorText(error, QStringLiteral("That didn't work. Try again."));
    m_busy = false;
    rebuild();
}

} // namespace corvane
