/*
 * Shows the billing model's invitations as rows and sends the person's answer to one of them. Both
 * answers take the same path: the id is looked up among the rows, the call is wrapped as an
 * operation, and that runs under the busy flag. Rows are never removed here; they change when the
 * billing model does and an update reads its list again.
 */
#include "Screens/Team/InvitationsScreen.h"

#include "Screens/Team/TeamSheetDecisions.h"

#include "Billing/BillingModel.h"
#include "Billing/PurchaseErrorText.h"

namespace corvane {

InvitationsScreen::InvitationsScreen(BillingModel& billing, QObject* parent)
    : ScreenModel(parent), m_billing(billing) {
    follow(&billing);
    updateNow();
}

void InvitationsScreen::update() {
    QList<InvitationShown> shown;
    for (const TeamInvitation& invitation : m_billing.invitations())
        shown.append(InvitationShown{invitation, TeamSheetText::invitationLine(invitation)});
    // A failure goes with the invitations it was about.
    if (shown.isEmpty())
        m_error = std::nullopt;
    m_invitations = shown;
}

// Returns a copy, so the invitation stays valid when the rows are rebuilt during the answer.
std::optional<TeamInvitation> InvitationsScreen::listed(const QString& invitationID) const {
    for (const InvitationShown& shown : m_invitations.value())
        if (shown.invitation.id == invitationID)
            return shown.invitation;
    return std::nullopt;
}

// An id that is no longer listed does nothing. The operation holds its own copy of the invitation,
// as it runs after this lookup has ended.
void InvitationsScreen::accept(const QString& invitationID) {
    if (const std::optional<TeamInvitation> invitation = listed(invitationID))
        answer([this, invitation = *invitation] { return m_billing.acceptInvitation(invitation); });
}

void InvitationsScreen::decline(const QString& invitationID) {
    if (const std::optional<TeamInvitation> invitation = listed(invitationID))
        answer([this, invitation = *invitation] { return m_billing.declineInvitation(invitation); });
}

// The flag is set before the coroutine starts, so a second click is dropped instead of queued.
void InvitationsScreen::answer(std::function<QCoro::Task<>()> operation) {
    if (m_busy)
        return;
    m_busy = true;
    m_error = std::nullopt;
    start(runAnswer(std::move(operation)));
}

QCoro::Task<> InvitationsScreen::runAnswer(std::function<QCoro::Task<>()> operation) {
    std::exception_ptr error;
    try {
        // The operation is called inside the try, so a failure while making the task is caught as
        // well. As the coroutine's own parameter it keeps the captured invitation alive until the
        // answer ends.
        co_await guarded(this, operation());
    } catch (const ContextDestroyed&) {
        // Not a failure to show: the lines below would write to the screen's properties.
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        m_error = purchaseErrorText(error, QStringLiteral("That didn't work. Try again."));
    // Cleared last, so the error is already in place when the busy change is announced.
    m_busy = false;
}

void InvitationsScreen::reload() {
    start(runReload());
}

QCoro::Task<> InvitationsScreen::runReload() {
    co_await guarded(this, m_billing.reloadInvitations());
}

} // namespace corvane
