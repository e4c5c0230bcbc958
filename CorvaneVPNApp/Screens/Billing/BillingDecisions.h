#pragma once

#include "Billing/Invoice.h"
#include "Billing/SavedCard.h"
#include "Billing/WebPayments.h"
#include "Models/Account/Subscription.h"
#include "Models/Plans/Plan.h"
#include "Models/Teams/TeamsBilling.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace corvane {

// ---- the sheet -------------------------------------------------------------------------------

// The add-ons the sheet offers: none unless an active, web-billed subscription has some on its plan.
QList<Addon> shownAddons(const std::optional<Subscription>& subscription, const QList<Addon>& addons);
bool showsTeamsPlan(const std::optional<TeamsBilling>& teams);

// ---- the plan --------------------------------------------------------------------------------

QString priceText(const BillingDetails& billing);
QString longDate(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
QString abbreviatedDate(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
bool isStoreBilled(const QString& renewMethod);

struct PlanCard {
    QString plan;
    QString price;
    QString dateKey;
    QString date;
    std::optional<QString> then;
    bool paysWith = false;
    bool operator==(const PlanCard&) const = default;
};
// The rows of a subscription that has billing details.
PlanCard planCard(const Subscription& subscription, const QTimeZone& zone = QTimeZone::systemTimeZone());

struct PlanActions {
    bool payEarly = false;
    bool resume = false;
    bool cancel = false;
    bool operator==(const PlanActions&) const = default;
};
PlanActions planActions(const Subscription& subscription);
QString noPlanText(bool isFree);
// "Cancel and Refund …" when a refund of more than nothing is offered.
std::optional<QString> refundButton(const BillingDetails& billing);
QString cancelMessage(const std::optional<Subscription>& subscription,
                      const QTimeZone& zone = QTimeZone::systemTimeZone());

// ---- renewal, add-ons and seats --------------------------------------------------------------

struct RenewalChoice {
    QString tag;
    QString text;
    bool operator==(const RenewalChoice&) const = default;
};
// The ways to renew; `cards` are the saved cards in the billing currency, default first.
QList<RenewalChoice> renewalChoices(const QList<SavedCard>& cards, const QString& currency);
QString renewalSelection(const BillingDetails& billing);
// The choice the picker shows for the selection: the default card for a card renewal that names
// none, else the selection itself.
QString shownRenewalChoice(const QList<RenewalChoice>& choices, const QString& selection);

// What the account holds of an add-on, bought on the web.
std::optional<SubscriptionAddon> ownedAddon(const Addon& addon, const Subscription& subscription);
QString addonTitle(const Addon& addon, const std::optional<SubscriptionAddon>& owned);
struct AddonButtons {
    std::optional<QString> add;
    bool remove = false;
    bool operator==(const AddonButtons&) const = default;
};
AddonButtons addonButtons(AddonCode code, const std::optional<SubscriptionAddon>& owned);
bool addonButtonsEnabled(bool busy, const std::optional<WebPayments>& webPayments);

struct SeatsRange {
    qint64 minimum = 1;
    qint64 maximum = 1000;
    bool operator==(const SeatsRange&) const = default;
};
// At least the seats in use and 1, at most 1000 - or the seats in use when more are used.
SeatsRange seatsRange(const TeamsBilling& teams);
// "Save" shows only for a loaded, changed, sendable value.
bool showsSeatsSave(bool loaded, qint64 edited, const TeamsBilling& teams);
QString seatsText(const TeamsBilling& teams);

// ---- cards and receipts ----------------------------------------------------------------------

QString cardDetail(const SavedCard& card);
QString receiptTitle(const Invoice& invoice);
QString receiptDetail(const Invoice& invoice, const QTimeZone& zone = QTimeZone::systemTimeZone());
std::optional<QString> refundMark(Invoice::Status status);
// "CorvaneVPN <number>.pdf", with every character a file name can't safely hold replaced.
QString receiptFileName(const Invoice& invoice);
// Writes the document at the path at once or not at all, replacing what is there (a link is
// replaced, never followed out of its folder). False when it can't.
bool writeReceipt(const QString& path, const QByteArray& document);
// The sentence under the receipts once one is saved: where it went, the home folder written "~".
QString receiptSavedText(const QString& path, const QString& home);

} // namespace corvane
