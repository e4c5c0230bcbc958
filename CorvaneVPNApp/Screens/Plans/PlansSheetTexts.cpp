/*
 * Turns a plan, the account's subscription and the payment settings into what the plans sheet
 * shows, and into the order that a button places. card() first narrows the subscription with
 * changeableSubscription(), and that result decides between a new purchase and a switch. For a
 * switch, switchStep() reads the priced preview to pick the next step, and confirmation() words
 * the steps that need no checkout. No function here keeps state between calls, so each result
 * follows from its arguments.
 */
#include "Screens/Plans/PlansSheetTexts.h"

#include "Locale/DateFormat.h"
#include "Locale/TextCase.h"

namespace corvane {

namespace T = PlansSheetTexts;
using Variant = PlansSheetTexts::MainButton::Variant;

namespace {

const QString kTeams = QStringLiteral("teams");
const QString kPlus = QStringLiteral("plus");

QString periodText(BillingInterval interval) {
    return interval == BillingInterval::year ? QStringLiteral("/yr") : QStringLiteral("/mo");
}

} // namespace

// A subscription without billing details counts as not store billed, so an active one is still
// changeable.
bool T::isStoreBilled(const std::optional<Subscription>& subscription) {
    return subscription && subscription->billing && subscription->billing->isStoreBilled();
}

std::optional<Subscription> T::changeableSubscription(const std::optional<Subscription>& subscription) {
    if (!subscription || !subscription->isActive() || isStoreBilled(subscription))
        return std::nullopt;
    return subscription;
}

// Absent payment settings don't block; only settings that say disabled do. A store-billed
// subscription blocks by itself, whatever those settings say.
bool T::purchasesBlocked(const std::optional<Subscription>& subscription,
                         const std::optional<WebPayments>& webPayments) {
    return (webPayments && !webPayments->enabled) || isStoreBilled(subscription);
}

QString T::title(const std::optional<Subscription>& changeable) {
    return changeable ? QStringLiteral("Change your plan") : QStringLiteral("Choose a plan");
}

T::PlanCard T::card(const Plan& plan, const Situation& s) {
    const auto changeable = changeableSubscription(s.subscription);
    const bool blocked = purchasesBlocked(s.subscription, s.webPayments);
    const auto price = plan.price(s.interval, s.currency);
    PlanCard card;
    // The interval must match too: a monthly subscriber who views yearly prices gets a switch
    // button on their own plan. A store-billed subscription isn't changeable, so it marks no card
    // as current.
    card.current = changeable && changeable->planCode == plan.code && changeable->billing &&
                   changeable->billing->interval == s.interval;
    if (price) {
        // A per-member price wins over the plain amount. Without a price, amount stays empty and
        // the main button below can't be enabled.
        card.amount = (price->perMember ? *price->perMember : price->amount).formatted();
        card.period =
            periodText(s.interval) + (plan.code == kTeams ? QStringLiteral(" per member") : QString());
    }
    const Variant variant = plan.code == kPlus ? Variant::cta : Variant::outline;
    if (card.current) {
        card.button = {QStringLiteral("Your Plan"), Variant::outline, false, MainButton::Action::none};
    } else if (!changeable || plan.code == kTeams) {
        // Teams is a new purchase even for a subscriber on another plan, so its card never offers
        // a switch.
        card.button = {QStringLiteral("Choose ") + plan.name, variant, price.has_value() && !blocked,
                       MainButton::Action::choose};
    } else {
        // While busy the label is just "Checking…": + binds tighter than the conditional, so the
        // plan's name joins only "Switch to ".
        card.button = {s.busy ? QStringLiteral("Checking…") : QStringLiteral("Switch to ") + plan.name,
                       variant, !s.busy && !blocked && price.has_value(), MainButton::Action::switchPlan};
    }
    // The link needs a known user whose trialUsed equals false, so nobody sees it before the user
    // is there. When purchases are blocked it stays visible but disabled.
    if (!changeable && plan.trialDays > 0 && s.user && s.user->trialUsed == false && plan.code != kTeams) {
        card.trialLink = QStringLiteral("Try %1 Days Free").arg(plan.trialDays);
        card.trialEnabled = !blocked;
    }
    return card;
}

CheckoutOrder T::chooseOrder(const Plan& plan, BillingInterval interval, const QString& currency) {
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::subscribe;
    order.currency = currency;
    order.planCode = plan.code;
    order.interval = interval;
    // A teams order starts with two members; other plans keep the default count of CheckoutOrder.
    if (plan.code == kTeams)
        order.memberCount = 2;
    return order;
}

// The interval isn't set here and keeps its CheckoutOrder default.
CheckoutOrder T::trialOrder(const Plan& plan, const QString& currency) {
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::trial;
    order.currency = currency;
    order.planCode = plan.code;
    return order;
}

CheckoutOrder T::changeOrder(const Plan& plan, BillingInterval interval,
                             const std::optional<Subscription>& changeable, const QString& currency) {
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::changePlan;
    // A change stays in the currency the subscription is billed in: billed in EUR while the sheet
    // shows USD, the order is in EUR. The sheet's currency is used only when there are no billing
    // details.
    order.currency = changeable && changeable->billing ? changeable->billing->amount.currency : currency;
    order.planCode = plan.code;
    order.interval = interval;
    return order;
}

// A change that isn't immediate never leads to checkout, whatever its proration. For an immediate
// one, a proration of 350 minor units leads to checkout, while 0 or -200 leads to confirmNow.
T::SwitchStep T::switchStep(const PlanChangePreview& preview) {
    if (!preview.immediate)
        return SwitchStep::confirmAtRenewal;
    return preview.proration.minor > 0 ? SwitchStep::checkout : SwitchStep::confirmNow;
}

// Call it only when switchStep() gives one of the two confirm steps: whatever isn't confirmNow
// gets the renewal wording, with effectiveAt as the date.
T::Confirmation T::confirmation(const Plan& plan, const PlanChangePreview& preview,
                                const std::optional<Subscription>& changeable) {
    const QString price = preview.amount.formatted() + periodText(preview.interval);
    // A change that applies at once is never described as waiting for the renewal.
    if (switchStep(preview) == SwitchStep::confirmNow)
        return {QStringLiteral("Switch to %1 now?").arg(plan.name),
                QStringLiteral("You move to %1 today, with nothing to pay now. After that you pay %2.")
                    .arg(plan.name, price),
                QStringLiteral("Switch Now")};
    const QString current =
        changeable ? locale::capitalizedWords(changeable->planCode) : QStringLiteral("your plan");
    const QString date = locale::formatDate(preview.effectiveAt, u"yMMMMd");
    return {QStringLiteral("Switch to %1 at your next renewal?").arg(plan.name),
            QStringLiteral("You keep %1 until %2, then pay %3.").arg(current, date, price),
            QStringLiteral("Switch at Renewal")};
}

} // namespace corvane
