/*
 * Runs the claim sheet by putting the choice, the button and the rows together from the two models
 * and the sheet's own state. A choice goes through claim(), which either hands an order to the
 * view or starts lease(). The lease ends in claimed(), an error sentence or a step-up, and
 * finishStepUp() leads back into claim().
 */
#include "Screens/IPClaim/IPClaimScreen.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"

namespace corvane {

IPClaimScreen::IPClaimScreen(AppModel& model, BillingModel& billing, ClaimKind kind, QObject* parent)
    : ScreenModel(parent), m_model(model), m_billing(billing), m_kind(kind) {
    follow(&model);
    updateNow();
}

void IPClaimScreen::update() {
    QList<ClaimPlace> places;
    for (const Location& location : offeredLocations(m_model.locations(), m_kind))
        places.append({location.code, location.displayName(), claimRowDetail(location, m_kind),
                       location.countryCode, m_chosen.value() == location.code});
    m_places = places;
    m_mainLabel = claimButtonLabel(m_kind, m_busy);
    m_canClaim = !m_busy && m_chosen.value().has_value();
}

void IPClaimScreen::choose(const QString& code) {
    m_chosen = code;
    updateNow();
}

void IPClaimScreen::claim() {
    const std::optional<QString> code = m_chosen.value();
    if (!code || m_busy)
        return;
    // An order means the kind is bought: the view takes over, and the screen neither turns busy
    // nor clears its error.
    if (const std::optional<CheckoutOrder> order = claimOrder(m_kind, m_billing.currency(), *code)) {
        Q_EMIT checkoutRequested(*order);
        return;
    }
    m_error = std::nullopt;
    m_busy = true;
    updateNow();
    start(lease(*code));
}

void IPClaimScreen::finishStepUp(bool confirmed) {
    m_steppingUp = false;
    if (confirmed)
        claim();
}

// The code is taken by value because the coroutine outlives claim(), whose local copy goes at the
// first suspension.
QCoro::Task<> IPClaimScreen::lease(QString code) {
    // The model's lease refreshes the account once the address is ours, even after the sheet went.
    QCoro::Task<> leasing = m_kind == ClaimKind::included
                                ? m_model.leaseDedicatedIP(code)
                                : m_model.leaseDedicatedIP(code, m_kind == ClaimKind::residential);
    std::exception_ptr failure;
    try {
        co_await guarded(this, std::move(leasing));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before any signal goes out: a view answering stepUpRequired() with
    // finishStepUp(true) at once would otherwise be turned away by the busy check in claim().
    m_busy = false;
    updateNow();
    if (!failure) {
        Q_EMIT claimed();
        co_return;
    }
    const auto outcome = leaseFailure(failure, m_kind);
    if (std::holds_alternative<ClaimStepUp>(outcome)) {
        m_steppingUp = true;
        Q_EMIT stepUpRequired();
    } else {
        m_error = std::get<QString>(outcome);
    }
}

} // namespace corvane
