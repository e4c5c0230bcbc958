#pragma once

#include "Billing/BillingDetails.h"
#include "Billing/Checkout.h"
#include "Billing/SavedCard.h"
#include "Billing/WebPayments.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <variant>

namespace corvane {

class CheckoutOrderTexts;

// What the review step of the checkout shows, decided from the order, the saved cards in its
// currency and the choices made so far.
struct CheckoutChoice {
    std::optional<QString> cardID;
    bool newCard = false;
    bool saveCard = true;
    bool busy = false;
};

// A stepper over the order's count: the value shown (absent counts as the lower bound) and its range.
struct QuantityStepper {
    enum class Field { memberCount, quantity };
    Field field = Field::quantity;
    qint64 value = 1;
    qint64 minimum = 1;
    qint64 maximum = 50;
    QString label;
    bool operator==(const QuantityStepper&) const = default;
};
std::optional<QuantityStepper> quantityStepper(const CheckoutOrder& order);
// The order with the stepper's field set to the value, kept inside the range.
CheckoutOrder steppedOrder(CheckoutOrder order, const QuantityStepper& stepper, qint64 value);

// One row of "Pay with": a saved card, or the partner's page (no card).
struct PaymentRow {
    std::optional<QString> cardID;
    QString title;
    QString detail;
    bool selected = false;
    bool operator==(const PaymentRow&) const = default;
};
QList<PaymentRow> paymentRows(const QList<SavedCard>& cards, const CheckoutChoice& choice);
bool showsSaveCard(const QList<SavedCard>& cards, const CheckoutChoice& choice);
// The saved card that will be charged; none for the partner's page.
std::optional<QString> chargedCard(const QList<SavedCard>& cards, const CheckoutChoice& choice);

QString mainButtonLabel(const CheckoutOrder& order, const QList<SavedCard>& cards,
                        const CheckoutChoice& choice);
bool mainButtonEnabled(bool busy, const std::optional<WebPayments>& webPayments);
// The paused notice's message, when payments are paused.
std::optional<QString> pausedNotice(const std::optional<WebPayments>& webPayments);

QString priceKey(const CheckoutOrder& order);
QString priceText(const CheckoutOrder& order, const std::optional<PlanChangePreview>& preview,
                  const std::optional<QString>& priceLine);
bool showsVATLine(const CheckoutOrder& order);

// How a failed checkout creation ends: the step-up sheet, or a text under the payment choice.
struct StepUpNeeded {
    bool operator==(const StepUpNeeded&) const = default;
};
using CheckoutFailure = std::variant<StepUpNeeded, QString>;
CheckoutFailure checkoutFailure(const std::exception_ptr& error);

// The partner's page of a checkout on the dashboard, asked to go straight to paying.
QUrl paymentPageURL(const QUrl& dashboard, const QString& checkoutID);

// Every 20th status request asks the service to confirm with the payment partner.
bool confirmsOnRequest(qint64 request);

// The done step, by how the checkout settled.
struct DoneContent {
    QString symbol;
    bool success = false;
    QString title;
    QString body;
    bool offersRetry = false;
    bool operator==(const DoneContent&) const = default;
};
DoneContent doneContent(const Checkout& checkout, const QString& orderTitle);

} // namespace corvane
