/*
 * Turns checkout, plan-change, renewal and add-on requests into service calls, and the answers
 * into domain records. Text that must match a schema case passes wireCase(), which throws a
 * problem made here before anything is sent. The members that can refuse in this way are
 * coroutines, so the throw ends up in their task; the others are plain functions that hand a copy
 * of the client or its shared pointer to a helper. The helpers serve the operations whose answers
 * have the same shape.
 */
#include "API/Operations/CheckoutOperations.h"
#include "API/Operations/SubscriptionOperations.h"
#include "Facade/Conversion/ConversionRules.h"
#include "Facade/Conversion/SubscriptionConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"
#include "Problems/APIProblem.h"

#include <QUuid>

namespace corvane {

namespace Schemas = Components::Schemas;

namespace {

// Problems of an argument the service would not take; made before anything is sent.
APIProblem unsupportedOrder() {
    // The three problem makers share one signature so that wireCase() can take any of them as a
    // function pointer and build the problem only when it is needed.
    return APIProblem(QStringLiteral("unsupported_order"), QStringLiteral("This purchase isn't available."),
                      400);
}
APIProblem unsupportedPlan() {
    return APIProblem(QStringLiteral("unsupported_plan"), QStringLiteral("This plan isn't available."), 400);
}
APIProblem unsupportedMethod() {
    return APIProblem(QStringLiteral("unsupported_method"),
                      QStringLiteral("This way to pay isn't available."), 400);
}

// The schema case with exactly this raw text, or the problem.
template <typename E> E wireCase(QStringView text, APIProblem (*problem)()) {
    // The match is on the raw text, with no default case to fall back on. Since this throws, call
    // it inside a coroutine: from a plain member the exception would leave at the call itself
    // instead of arriving through the task.
    const std::optional<E> value = fromRawValue<E>(text);
    if (!value)
        throw problem();
    return *value;
}

Checkout toDomain(const Schemas::Checkout& checkout) {
    // The checkout names its currency once; every line, the gross and the VAT take it from here.
    // Amounts stay in minor units: with a two-decimal currency, 1199 stands for 11.99 and is
    // passed on as 1199.
    const QString currency = rawValue(checkout.currency);
    Checkout out;
    out.id = checkout.id;
    out.kind = convert::enumFromSchema(checkout.kind, CheckoutOrder::Kind::subscribe);
    out.status = convert::enumFromSchema(checkout.status, Checkout::Status::awaitingPayment);
    out.method = rawValue(checkout.method);
    for (const Schemas::CheckoutSummaryLine& line : checkout.lines)
        out.lines.append(Checkout::Line{line.label, Money{line.amountMinor, currency}});
    out.gross = Money{checkout.grossMinor, currency};
    out.vat = Money{checkout.vatMinor, currency};
    out.failureReason = checkout.failureReason;
    // True only when the checkout has a card and that card refers to a saved one; a card without a
    // saved id gives false.
    out.chargesSavedCard = checkout.card && checkout.card->savedCardId;
    return out;
}

// Serves both reading and confirming a checkout, which differ only in the operation. The client
// comes by value, so the copy lives in this frame until the answer arrives, even if the facade is
// gone by then.
template <typename Op> QCoro::Task<Checkout> sendForCheckout(Client client, QString checkoutId) {
    typename Op::Input input;
    input.path.checkoutId = std::move(checkoutId);
    QCoro::Task<typename Op::Output> sending = perform<Op>(client, input);
    const typename Op::Output output = co_await std::move(sending);
    co_return toDomain(output.ok().body.json.data);
}

// For the operations that answer with the updated subscription. Client and input are owned by this
// frame, as in sendForCheckout(), but the caller fills the input because each operation's differs.
template <typename Op>
QCoro::Task<Subscription> sendForSubscription(Client client, typename Op::Input input) {
    QCoro::Task<typename Op::Output> sending = perform<Op>(client, std::move(input));
    const typename Op::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

Schemas::CreateCheckoutPayload checkoutPayload(const CheckoutOrder& order,
                                               const std::optional<QString>& savedCardId, bool saveCard) {
    using Payload = Schemas::CreateCheckoutPayload;
    Payload body;
    body.kind = convert::enumFromSchema(order.kind, Payload::KindPayload::subscribe);
    // Currency is checked first and the plan later, yet both fail with the same problem, so a
    // caller cannot tell from it which one was refused.
    body.currency = wireCase<Payload::CurrencyPayload>(order.currency, unsupportedOrder);
    if (order.addon)
        body.addonCode = convert::enumFromSchema(*order.addon, Payload::AddonCodePayload::extraIp);
    if (order.interval)
        body.interval = convert::enumFromSchema(*order.interval, Payload::IntervalPayload::month);
    // An unknown plan would go out as an order without a plan, and buy something else.
    if (order.planCode)
        body.planCode = wireCase<Payload::PlanCodePayload>(*order.planCode, unsupportedOrder);
    // Copied as given: counts and identifiers are not checked here.
    body.quantity = order.quantity;
    body.memberCount = order.memberCount;
    body.locationCode = order.locationCode;
    body.teamId = order.teamID;
    body.leaseId = order.leaseID;
    // A saved card wins over saveCard. With a saved card id and saveCard true, the body names the
    // card method and the id and leaves saveCard unset; without an id, only saveCard is set and
    // the method stays open.
    if (savedCardId) {
        body.method = Payload::MethodPayload::card;
        body.savedCardId = savedCardId;
    } else {
        body.saveCard = saveCard;
    }
    return body;
}

} // namespace

QCoro::Task<Checkout> CorvaneVPNAPI::createCheckout(CheckoutOrder order, std::optional<QString> savedCardId,
                                                    bool saveCard) const {
    Operations::CreateCheckout::Input input;
    input.body.json = checkoutPayload(order, savedCardId, saveCard);
    // The key is made anew on every call, so calling again for the same order sends a different
    // key and the two requests are not tied together by it.
    input.headers.idempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Refused before sending: the refusal arrives through the task, as a failed send would.
    QCoro::Task<Checkout> sending = call<Operations::CreateCheckout>(
        m_client, std::move(input), [](const Operations::CreateCheckout::Output& output) -> Checkout {
            return toDomain(output.created().body.json.data);
        });
    // Awaiting here keeps this member a coroutine, which the refusal above relies on; returning
    // the task directly would let the throw escape at the call. Nothing of the facade is read
    // after this point, as it may be gone when the answer arrives.
    co_return co_await std::move(sending);
}

QCoro::Task<Checkout> CorvaneVPNAPI::getCheckout(QString checkoutId) const {
    return sendForCheckout<Operations::GetCheckout>(*m_client, std::move(checkoutId));
}

QCoro::Task<Checkout> CorvaneVPNAPI::confirmCheckout(QString checkoutId) const {
    return sendForCheckout<Operations::ConfirmCheckout>(*m_client, std::move(checkoutId));
}

QCoro::Task<PlanChangePreview> CorvaneVPNAPI::previewPlanChange(QString planCode,
                                                                BillingInterval interval) const {
    using Query = Operations::PreviewPlanChange::Input::Query;
    Operations::PreviewPlanChange::Input input;
    input.query.plan = wireCase<Query::PlanPayload>(planCode, unsupportedPlan);
    // The interval is matched by its raw text, so a domain interval whose spelling the query lacks
    // is refused like an unknown plan.
    input.query.interval = wireCase<Query::IntervalPayload>(rawValue(interval), unsupportedPlan);
    // Refused before sending: the refusal arrives through the task, as a failed send would.
    QCoro::Task<PlanChangePreview> sending = call<Operations::PreviewPlanChange>(
        m_client, std::move(input),
        [](const Operations::PreviewPlanChange::Output& output) -> PlanChangePreview {
            const Schemas::ChangePlanPreview& preview = output.ok().body.json.data;
            // One currency covers both the amount and the proration.
            const QString currency = rawValue(preview.currency);
            return PlanChangePreview{rawValue(preview.planCode),
                                     convert::billingInterval(rawValue(preview.interval)),
                                     Money{preview.amountMinor, currency},
                                     Money{preview.prorationMinor, currency},
                                     preview.immediate,
                                     preview.effectiveAt};
        });
    co_return co_await std::move(sending);
}

QCoro::Task<Subscription> CorvaneVPNAPI::changePlan(QString planCode, BillingInterval interval) const {
    using Payload = Schemas::ChangePlanPayload;
    Operations::ChangePlan::Input input;
    input.body.json.planCode = wireCase<Payload::PlanCodePayload>(planCode, unsupportedPlan);
    input.body.json.interval = wireCase<Payload::IntervalPayload>(rawValue(interval), unsupportedPlan);
    // Refused before sending: the refusal arrives through the task, as a failed send would.
    co_return co_await sendForSubscription<Operations::ChangePlan>(*m_client, std::move(input));
}

QCoro::Task<Subscription> CorvaneVPNAPI::cancelScheduledChange() const {
    return sendForSubscription<Operations::CancelScheduledChange>(*m_client, {});
}

QCoro::Task<Subscription> CorvaneVPNAPI::cancelSubscription(bool refund) const {
    Operations::CancelSubscription::Input input;
    // The body is created in either case, but refund is set only when asked for: false leaves the
    // field unset instead of sending an explicit false.
    input.body.emplace();
    if (refund)
        input.body->json.refund = true;
    return sendForSubscription<Operations::CancelSubscription>(*m_client, std::move(input));
}

QCoro::Task<Subscription> CorvaneVPNAPI::resumeSubscription() const {
    return sendForSubscription<Operations::ResumeSubscription>(*m_client, {});
}

QCoro::Task<Subscription> CorvaneVPNAPI::setRenewalMethod(QString method,
                                                          std::optional<QString> paymentMethodId) const {
    using Payload = Schemas::RenewalMethodPayload;
    Operations::SetRenewalMethod::Input input;
    // Only the method text is checked before sending; the payment method id goes along as given,
    // present or not.
    input.body.json.renewMethod = wireCase<Payload::RenewMethodPayload>(method, unsupportedMethod);
    input.body.json.paymentMethodId = std::move(paymentMethodId);
    // Refused before sending: the refusal arrives through the task, as a failed send would.
    co_return co_await sendForSubscription<Operations::SetRenewalMethod>(*m_client, std::move(input));
}

QCoro::Task<> CorvaneVPNAPI::removeAddon(AddonCode code) const {
    using Path = Operations::RemoveAddon::Input::Path;
    Operations::RemoveAddon::Input input;
    input.path.addonCode = convert::enumFromSchema(code, Path::AddonCodePayload::extraIp);
    return call<Operations::RemoveAddon>(
        m_client, std::move(input), [](const Operations::RemoveAddon::Output& output) {
            output.ok(); // the updated subscription is not kept; callers reload the account
        });
}

} // namespace corvane
