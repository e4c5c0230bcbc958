/*
 * Works out what the checkout sheet shows and where a payment goes, from the order, the saved
 * cards and the person's choices. The functions keep no state and send no requests: CheckoutScreen
 * calls most of them afresh when it rebuilds its review, and the rest while it pays and polls. One
 * CheckoutChoice feeds the rows, the save-card switch and the button label, so it has to be the
 * same one for all three. Once the service has answered, checkoutFailure() sorts an error and
 * doneContent() words the result.
 */
#include "Screens/Checkout/CheckoutDecisions.h"

#include "Model/ServiceProblem.h"

#include "Billing/CheckoutOrderTexts.h"
#include "Billing/PurchaseErrorText.h"
#include "Links/Links.h"
#include "Problems/APIProblem.h"

#include <QUrlQuery>

#include <algorithm>

namespace corvane {

// Order kinds not named here have no count, and CheckoutScreen::stepTo() then leaves the order as
// it is.
std::optional<QuantityStepper> quantityStepper(const CheckoutOrder& order) {
    using K = CheckoutOrder::Kind;
    if (order.kind == K::subscribe && order.planCode == QStringLiteral("teams")) {
        // The 2 is only for display: the order's own field stays empty until steppedOrder() writes
        // it.
        const qint64 count = order.memberCount.value_or(2);
        return QuantityStepper{QuantityStepper::Field::memberCount, count, 2, 500,
                               QString::number(count) + QStringLiteral(" members")};
    }
    if (order.kind == K::addon || order.kind == K::seats || order.kind == K::residentialIP ||
        order.kind == K::residentialData)
        return QuantityStepper{QuantityStepper::Field::quantity, order.quantity.value_or(1), 1, 50,
                               CheckoutOrderTexts::quantityText(order)};
    return std::nullopt;
}

CheckoutOrder steppedOrder(CheckoutOrder order, const QuantityStepper& stepper, qint64 value) {
    // std::clamp needs minimum <= maximum, which both ranges above keep. With 2 to 500 members,
    // 600 becomes 500 and 0 becomes 2.
    const qint64 clamped = std::clamp(value, stepper.minimum, stepper.maximum);
    if (stepper.field == QuantityStepper::Field::memberCount)
        order.memberCount = clamped;
    else
        order.quantity = clamped;
    return order;
}

QList<PaymentRow> paymentRows(const QList<SavedCard>& cards, const CheckoutChoice& choice) {
    QList<PaymentRow> rows;
    for (const SavedCard& card : cards)
        rows.append({card.id, card.label(), QStringLiteral("Expires ") + card.expiry(),
                     !choice.newCard && choice.cardID == card.id});
    const QString detail = QStringLiteral("Opens our payment partner's secure page here");
    // Without saved cards this row is selected even while newCard is false, in line with
    // chargedCard(), which finds nothing in an empty list.
    if (cards.isEmpty())
        rows.append({std::nullopt, QStringLiteral("Card, bank transfer or USSD"), detail, true});
    else
        rows.append({std::nullopt, QStringLiteral("Another way to pay"), detail, choice.newCard});
    return rows;
}

bool showsSaveCard(const QList<SavedCard>& cards, const CheckoutChoice& choice) {
    return choice.newCard || cards.isEmpty();
}

std::optional<QString> chargedCard(const QList<SavedCard>& cards, const CheckoutChoice& choice) {
    if (choice.newCard || !choice.cardID)
        return std::nullopt;
    // The chosen id is looked up in the present list, as the cards may have changed since the
    // choice. An id that is gone gives none, and the button then reads "Continue to Payment".
    for (const SavedCard& card : cards) {
        if (card.id == *choice.cardID)
            return card.id;
    }
    return std::nullopt;
}

QString mainButtonLabel(const CheckoutOrder& order, const QList<SavedCard>& cards,
                        const CheckoutChoice& choice) {
    if (choice.busy)
        return QStringLiteral("Starting…");
    // Comes before the card test: load() preselects the first saved card for a trial too, which
    // would otherwise read "Pay Now".
    if (order.kind == CheckoutOrder::Kind::trial)
        return QStringLiteral("Start Free Trial");
    if (chargedCard(cards, choice))
        return QStringLiteral("Pay Now");
    return QStringLiteral("Continue to Payment");
}

// Web payments not yet known count as enabled; only an answer that says otherwise blocks the
// button, by the same test that makes pausedNotice() speak.
bool mainButtonEnabled(bool busy, const std::optional<WebPayments>& webPayments) {
    return !busy && !(webPayments && !webPayments->enabled);
}

std::optional<QString> pausedNotice(const std::optional<WebPayments>& webPayments) {
    if (webPayments && !webPayments->enabled)
        return webPayments->notice;
    return std::nullopt;
}

QString priceKey(const CheckoutOrder& order) {
    return order.kind == CheckoutOrder::Kind::changePlan ? QStringLiteral("Due now")
                                                         : QStringLiteral("Price");
}

// The preview arrives after the sheet opens, or not at all when its request fails, so a plan
// change also needs the price line and the fixed text to fall back on.
QString priceText(const CheckoutOrder& order, const std::optional<PlanChangePreview>& preview,
                  const std::optional<QString>& priceLine) {
    if (order.kind == CheckoutOrder::Kind::changePlan && preview)
        return preview->proration.formattedFull();
    return priceLine.value_or(QStringLiteral("Shown before you pay"));
}

bool showsVATLine(const CheckoutOrder& order) {
    return order.currency == QStringLiteral("NGN");
}

CheckoutFailure checkoutFailure(const std::exception_ptr& error) {
    if (const std::optional<APIProblem> problem = serviceProblem(error)) {
        // Checked before any text is made, because pay() answers this outcome with the step-up
        // sheet and shows no error.
        if (problem->isStepUpRequired())
            return StepUpNeeded{};
        if (problem->type == QStringLiteral("phone_unverified"))
            return purchaseErrorText(error, QString());
    }
    return purchaseErrorText(
        error, QStringLiteral("Couldn't start the payment. Check your connection and try again."));
}

QUrl paymentPageURL(const QUrl& dashboard, const QString& checkoutID) {
    QUrl page = Links::joined(dashboard, QStringLiteral("/checkout/") + checkoutID);
    if (!page.isValid())
        return page;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("step"), QStringLiteral("pay"));
    QUrl withQuery = page;
    // Replaces the whole query of the page, so the path ends in /checkout/ and the id, followed by
    // ?step=pay.
    withQuery.setQuery(query);
    return withQuery.isValid() ? withQuery : page;
}

// pollOnce() counts from 1, so requests 20, 40 and 60 confirm and 19 doesn't. With 3 seconds
// before each request, the first comes after a minute or more.
bool confirmsOnRequest(qint64 request) {
    return request % 20 == 0;
}

DoneContent doneContent(const Checkout& checkout, const QString& orderTitle) {
    using S = Checkout::Status;
    if (checkout.status == S::paid)
        return {QStringLiteral("checkmark.circle.fill"), true, QStringLiteral("Payment received"),
                orderTitle + QStringLiteral(" is yours. A receipt is on its way to your email."), false};
    // Each status other than paid ends here as a failure that offers a retry, which tryAgain()
    // requires before it goes back to the review. The service's own reason replaces the standard
    // text.
    const QString body = checkout.failureReason.value_or(
        QStringLiteral("Nothing was charged. Try again, or choose another way to pay."));
    const QString title = checkout.status == S::expired ? QStringLiteral("Payment timed out")
                                                        : QStringLiteral("Payment didn't go through");
    return {QStringLiteral("xmark.circle.fill"), false, title, body, true};
}

} // namespace corvane
