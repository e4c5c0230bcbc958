#pragma once

#include "Billing/AddonCode.h"
#include "Billing/BillingDetails.h"
#include "Billing/Checkout.h"
#include "Billing/Invoice.h"
#include "Billing/Money.h"
#include "Billing/SavedCard.h"
#include "Billing/WebPayments.h"
#include "Models/Account/Subscription.h"
#include "Models/Plans/Plan.h"

#include <qcorotask.h>

#include <QByteArray>
#include <QString>
#include <optional>

namespace corvane {

// Plans, add-ons, subscription and checkout, saved cards and invoices.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class BillingAPI {
public:
    virtual ~BillingAPI() = default;

    // One add-on per code, with every price of that code in the service's order.
    virtual QCoro::Task<QList<Addon>> listAddons() const = 0;
    // Nothing when the account has no subscription (no data, or the service answers 404).
    virtual QCoro::Task<std::optional<Subscription>> getSubscription() const = 0;
    // The signed transaction goes out as the store gave it; a lease it pays for goes with it.
    virtual QCoro::Task<Subscription> syncAppStoreTransaction(QString signedTransaction) const = 0;
    virtual QCoro::Task<Subscription> syncAppStoreTransaction(QString signedTransaction,
                                                              std::optional<QString> leaseId) const = 0;
    virtual QCoro::Task<QList<Plan>> listPlans() const = 0;
    virtual QCoro::Task<WebPayments> getWebPayments() const = 0;
    // Fails with the "unsupported_order" problem, before sending, for a currency or a plan the
    // service does not sell. A saved card is charged; without one, saveCard asks to keep the card.
    virtual QCoro::Task<Checkout> createCheckout(CheckoutOrder order, std::optional<QString> savedCardId,
                                                 bool saveCard) const = 0;
    virtual QCoro::Task<Checkout> getCheckout(QString checkoutId) const = 0;
    virtual QCoro::Task<Checkout> confirmCheckout(QString checkoutId) const = 0;
    // Both fail with the "unsupported_plan" problem, before sending, for an unknown plan code.
    virtual QCoro::Task<PlanChangePreview> previewPlanChange(QString planCode,
                                                             BillingInterval interval) const = 0;
    virtual QCoro::Task<Subscription> changePlan(QString planCode, BillingInterval interval) const = 0;
    virtual QCoro::Task<Subscription> cancelScheduledChange() const = 0;
    virtual QCoro::Task<Subscription> cancelSubscription(bool refund) const = 0;
    virtual QCoro::Task<Subscription> resumeSubscription() const = 0;
    // Fails with the "unsupported_method" problem, before sending, for an unknown method text.
    virtual QCoro::Task<Subscription> setRenewalMethod(QString method,
                                                       std::optional<QString> paymentMethodId) const = 0;
    virtual QCoro::Task<> removeAddon(AddonCode code) const = 0;
    virtual QCoro::Task<QList<SavedCard>> listPaymentMethods() const = 0;
    virtual QCoro::Task<> removePaymentMethod(QString paymentMethodId) const = 0;
    virtual QCoro::Task<> setDefaultPaymentMethod(QString paymentMethodId) const = 0;
    // Pages count from 1; twenty invoices a page.
    virtual QCoro::Task<InvoicePage> listInvoices(qint64 page) const = 0;
    // The whole document, at most 20 MiB; a longer one fails and nothing of it is returned.
    virtual QCoro::Task<QByteArray> downloadInvoicePdf(QString invoiceId) const = 0;
};

} // namespace corvane
