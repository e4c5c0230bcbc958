#pragma once

#include "Billing/AddonCode.h"
#include "Billing/Checkout.h"
#include "Models/DedicatedIP.h"
#include "Models/Location.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace corvane {

// Which IP the claim sheet places or buys: one the account already has a right to (its plan's,
// a bought extra one, a bought residential one), or another one to buy.
enum class ClaimKind { included, extra, residential, buyExtra, buyResidential };

QString rawValue(ClaimKind kind);
std::optional<ClaimKind> claimKindFromRawValue(const QString& raw);

struct ClaimTexts {
    QString title;
    QString subtitle;
    QString mainButton;
    bool operator==(const ClaimTexts&) const = default;
};
ClaimTexts claimTexts(ClaimKind kind);
QString claimButtonLabel(ClaimKind kind, bool busy);
bool isResidentialFamily(ClaimKind kind);
bool buysIP(ClaimKind kind);

// The locations offered, in the list's order: those that take dedicated IPs, or those with an
// available residential offer.
QList<Location> offeredLocations(const QList<Location>& locations, ClaimKind kind);
// The second line of a location's row: its country, with the home provider for residential IPs.
QString claimRowDetail(const Location& location, ClaimKind kind);

// The order a buy kind hands to the checkout; none for the kinds that lease at once.
std::optional<CheckoutOrder> claimOrder(ClaimKind kind, const QString& currency, const QString& locationCode);

struct ClaimStepUp {
    bool operator==(const ClaimStepUp&) const = default;
};
// A failed lease: the step-up sheet, or the sentence under the list.
std::variant<ClaimStepUp, QString> leaseFailure(const std::exception_ptr& error, ClaimKind kind);

// The IP the account may place now, if any: the plan's own first, then a bought one.
std::optional<ClaimKind> ipClaimKind(bool plusIPUnclaimed, std::optional<AddonCode> addonAwaitingLocation);
// Whether to offer a residential IP to the account.
bool offersResidentialIP(bool isFree, bool accessActive, const QList<Location>& locations,
                         const QList<DedicatedIP>& dedicatedIPs,
                         std::optional<AddonCode> addonAwaitingLocation);

QString claimNoticeTitle(ClaimKind kind);
QString claimNoticeSymbol(ClaimKind kind);

struct ResidentialOfferTexts {
    QString title;
    QString text;
    QString button;
    bool opensPlans = false;
    bool operator==(const ResidentialOfferTexts&) const = default;
};
ResidentialOfferTexts residentialOfferTexts(bool holdsDedicatedIP, bool canBuyDedicatedIP);

} // namespace corvane
