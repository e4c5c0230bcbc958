/*
 * Works out what the plans sheet shows and runs its loading, ordering and switching of plans.
 * update() derives the displayed values from the two models and the chosen interval and currency;
 * setters and flows change their own members and then call updateNow(). A switch goes from
 * switchTo() to previewSwitch(), which either requests a checkout or stores m_proposed and asks
 * for confirmation; confirmSwitch() then hands the stored change to applyChange().
 */
#include "Screens/Plans/PlansScreen.h"

#include "Billing/BillingModel.h"
#include "Billing/PurchaseErrorText.h"
#include "Model/AppModel.h"

#include <utility>

namespace corvane {

namespace T = PlansSheetTexts;

PlansScreen::PlansScreen(AppModel& model, BillingModel& billing, QObject* parent)
    : ScreenModel(parent), m_model(model), m_billing(billing) {
    follow(&model);
    follow(&billing);
    updateNow();
}

void PlansScreen::update() {
    const std::optional<Subscription>& subscription = m_model.subscription();
    const std::optional<Subscription> changeable = T::changeableSubscription(subscription);
    m_title = T::title(changeable);
    m_changing = changeable.has_value();
    m_storeBilled = T::isStoreBilled(subscription);
    const std::optional<WebPayments>& web = m_billing.webPayments();
    // While the state of web payments is unknown, no notice is shown.
    m_pausedNotice = web && !web->enabled ? std::optional(web->notice) : std::nullopt;
    const std::optional<QString>& loadError = m_billing.loadError();
    m_error = m_switchError ? m_switchError : loadError;
    const QList<Plan>& catalogue = m_billing.plans();
    // An empty catalogue without an error counts as loading, even before load() is called.
    m_loading = catalogue.isEmpty() && !loadError;
    const T::Situation situation{subscription, m_model.user(), web, m_interval, m_currency, m_busy};
    QList<PlanShown> plans;
    plans.reserve(catalogue.size());
    for (const Plan& plan : catalogue)
        plans.append(PlanShown{plan, T::card(plan, situation)});
    // Built aside and assigned once, so the bound property does not announce half-filled lists.
    m_plans = plans;
}

std::optional<Plan> PlansScreen::listed(const QString& code) const {
    // Looks in the current catalogue each time; for a code that is not listed, the callers do
    // nothing.
    for (const Plan& plan : m_billing.plans())
        if (plan.code == code)
            return plan;
    return std::nullopt;
}

void PlansScreen::load() {
    start(loadCatalogue());
}

QCoro::Task<> PlansScreen::loadCatalogue() {
    co_await guarded(this, m_billing.load());
    m_currency = m_billing.currency();
    const std::optional<Subscription>& subscription = m_model.subscription();
    // Falls back to monthly without a subscription or without its billing details.
    m_interval =
        subscription && subscription->billing ? subscription->billing->interval : BillingInterval::month;
    updateNow();
    Q_EMIT loaded();
}

void PlansScreen::setInterval(BillingInterval interval) {
    m_interval = interval;
    updateNow();
}

void PlansScreen::setCurrency(const QString& currency) {
    m_currency = currency;
    updateNow();
}

void PlansScreen::choose(const QString& planCode) {
    if (const std::optional<Plan> chosen = listed(planCode))
        Q_EMIT checkoutRequested(T::chooseOrder(*chosen, m_interval, m_currency));
}

void PlansScreen::trial(const QString& planCode) {
    if (const std::optional<Plan> chosen = listed(planCode))
        Q_EMIT checkoutRequested(T::trialOrder(*chosen, m_currency));
}

void PlansScreen::switchTo(const QString& planCode) {
    const std::optional<Plan> chosen = listed(planCode);
    // Only one switch is priced at a time.
    if (m_busy || !chosen)
        return;
    m_busy = true;
    m_switchError.reset();
    // Drops the earlier proposal, so a late confirmation cannot apply a change the person has
    // moved on from.
    m_proposed.reset();
    updateNow();
    start(previewSwitch(*chosen, m_interval));
}

// The parameters are taken by value because the coroutine runs on after its caller returns. The
// interval also stays the one asked for if the person picks another meanwhile.
QCoro::Task<> PlansScreen::previewSwitch(Plan chosen, BillingInterval interval) {
    std::optional<PlanChangePreview> preview;
    try {
        preview = co_await guarded(this, m_billing.previewPlanChange(chosen.code, interval));
    } catch (const ContextDestroyed&) {
        // Has to stay ahead of the catch-all, which writes to this object's members.
        throw;
    } catch (...) {
        m_switchError = purchaseErrorText(std::current_exception(), T::previewFailed);
    }
    m_busy = false;
    updateNow();
    // Without a preview the failure is already on show through m_switchError.
    if (!preview)
        co_return;
    // Read after the wait, since the subscription may have changed during it.
    const std::optional<Subscription> changeable = T::changeableSubscription(m_model.subscription());
    if (T::switchStep(*preview) == T::SwitchStep::checkout) {
        Q_EMIT checkoutRequested(T::changeOrder(chosen, interval, changeable, m_currency));
        co_return;
    }
    // Keeps the interval the preview came back with, so the change applied is the one put to the
    // person. It is stored before the signal, as a directly connected slot may confirm at once.
    m_proposed = Change{chosen.code, preview->interval};
    Q_EMIT confirmationRequested(T::confirmation(chosen, *preview, changeable));
}

void PlansScreen::confirmSwitch() {
    if (!m_proposed)
        return;
    // Taking the proposal out makes a second confirmation do nothing.
    const Change change = *std::exchange(m_proposed, std::nullopt);
    start(applyChange(change.planCode, change.interval));
}

QCoro::Task<> PlansScreen::applyChange(QString planCode, BillingInterval interval) {
    try {
        co_await guarded(this, m_billing.changePlan(std::move(planCode), interval));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        // A failure keeps the sheet open with its error; only success asks to close it.
        m_switchError = purchaseErrorText(std::current_exception(), T::scheduleFailed);
        updateNow();
        co_return;
    }
    Q_EMIT closeRequested();
}

} // namespace corvane
