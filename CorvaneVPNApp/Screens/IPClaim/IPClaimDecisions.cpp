/*
 * Decides what the IP claim sheet and the notices around it say, offer and order, from plain
 * values and without state. ipClaimKind picks the kind for an IP the account may place, and the
 * kind then selects the texts, the locations and the wording of a failure. Two splits run through
 * the functions: residential or dedicated, which filters the locations, and buying or placing,
 * which settles whether claimOrder gives an order. leaseFailure turns the error of a failed lease
 * into a step-up request or a sentence.
 */
#include "Screens/IPClaim/IPClaimDecisions.h"

#include "Model/ServiceProblem.h"

#include "Problems/APIProblem.h"

#include <algorithm>

namespace corvane {

namespace {
// Serves both directions, so each kind and each text may stand here only once. A new kind needs a
// row too, or rawValue gives an empty string for it.
constexpr std::pair<ClaimKind, const char*> kRaw[] = {
    {ClaimKind::included, "included"},
    {ClaimKind::extra, "extra"},
    {ClaimKind::residential, "residential"},
    {ClaimKind::buyExtra, "buyExtra"},
    {ClaimKind::buyResidential, "buyResidential"},
};
} // namespace

QString rawValue(ClaimKind kind) {
    for (const auto& [k, raw] : kRaw) {
        if (k == kind)
            return QString::fromLatin1(raw);
    }
    return {};
}

// The match is exact and case-sensitive: "buyExtra" is found, "buyextra" gives none.
std::optional<ClaimKind> claimKindFromRawValue(const QString& raw) {
    for (const auto& [k, text] : kRaw) {
        if (raw == QLatin1String(text))
            return k;
    }
    return std::nullopt;
}

ClaimTexts claimTexts(ClaimKind kind) {
    const QString get = QStringLiteral("Get This IP");
    const QString pay = QStringLiteral("Continue to Payment");
    // There is no default branch, so a compiler that checks enum switches can point out a kind
    // without texts.
    switch (kind) {
    case ClaimKind::included:
        return {
            QStringLiteral("Choose your dedicated IP"),
            QStringLiteral(
                "Your plan includes one fixed address that's only yours. Pick the country it should be in."),
            get};
    case ClaimKind::extra:
        return {
            QStringLiteral("Choose your new IP's country"),
            QStringLiteral(
                "You've bought another fixed address that's only yours. Pick the country it should be in."),
            get};
    case ClaimKind::residential:
        return {QStringLiteral("Choose your residential IP"),
                QStringLiteral(
                    "An address from a home internet provider, for sites that block VPNs. Pick the country "
                    "it should be in."),
                get};
    case ClaimKind::buyExtra:
        return {QStringLiteral("Add a dedicated IP"),
                QStringLiteral("Another fixed address that's only yours, renewed with your plan. Pick its "
                               "country, then pay."),
                pay};
    case ClaimKind::buyResidential:
        return {QStringLiteral("Add a residential IP"),
                QStringLiteral(
                    "An address from a home internet provider, for sites that block VPNs, renewed with your "
                    "plan. Pick its country, then pay."),
                pay};
    }
    // Reached only by a value outside the enum, since all five kinds return above.
    return {};
}

QString claimButtonLabel(ClaimKind kind, bool busy) {
    // While busy the label is the same for each kind, the buying ones included.
    return busy ? QStringLiteral("Setting Up…") : claimTexts(kind).mainButton;
}

bool isResidentialFamily(ClaimKind kind) {
    return kind == ClaimKind::residential || kind == ClaimKind::buyResidential;
}

bool buysIP(ClaimKind kind) {
    return kind == ClaimKind::buyExtra || kind == ClaimKind::buyResidential;
}

QList<Location> offeredLocations(const QList<Location>& locations, ClaimKind kind) {
    QList<Location> offered;
    for (const Location& location : locations) {
        // The two families look at different fields. A location whose residential offer is present
        // but unavailable is left out for a residential kind, even if it supports dedicated IPs,
        // and can still appear for the other kinds.
        const bool fits = isResidentialFamily(kind) ? location.residential && location.residential->available
                                                    : location.supportsDedicated;
        if (fits)
            offered.append(location);
    }
    return offered;
}

QString claimRowDetail(const Location& location, ClaimKind kind) {
    // Without a known provider a residential row falls back to the country alone.
    if (isResidentialFamily(kind) && location.residential && location.residential->isp)
        return location.country + QStringLiteral(" · ") + *location.residential->isp;
    return location.country;
}

std::optional<CheckoutOrder> claimOrder(ClaimKind kind, const QString& currency,
                                        const QString& locationCode) {
    if (!buysIP(kind))
        return std::nullopt;
    CheckoutOrder order;
    order.kind = kind == ClaimKind::buyResidential ? CheckoutOrder::Kind::residentialIP
                                                   : CheckoutOrder::Kind::dedicatedIP;
    order.currency = currency;
    order.locationCode = locationCode;
    // Only the residential order sets a quantity; a dedicated one keeps the default of
    // CheckoutOrder.
    if (kind == ClaimKind::buyResidential)
        order.quantity = 1;
    return order;
}

std::variant<ClaimStepUp, QString> leaseFailure(const std::exception_ptr& error, ClaimKind kind) {
    if (const std::optional<APIProblem> problem = serviceProblem(error)) {
        // Checked before the status codes, so a step-up request is never turned into a sentence.
        if (problem->isStepUpRequired())
            return ClaimStepUp{};
        // Applies to any kind: the service answers that payment is required, which is told as a
        // purchase that has not reached it yet.
        if (problem->status == 402)
            return QStringLiteral("We haven't received this purchase yet. Wait a moment, then try again.");
        // A conflict is read as no free address in the chosen country, and the kind decides which
        // sort of IP the sentence names. For a buying kind, 409 falls through to the general
        // sentence.
        if (problem->status == 409 && kind == ClaimKind::residential)
            return QStringLiteral(
                "No residential IPs are left in that country. Pick another, or try again later.");
        if (problem->status == 409 && (kind == ClaimKind::included || kind == ClaimKind::extra))
            return QStringLiteral(
                "No dedicated IPs are free in that country right now. Pick another, or try again later.");
    }
    // Also covers errors that serviceProblem cannot turn into an APIProblem.
    return QStringLiteral("Couldn't set up your dedicated IP. Check your connection and try again.");
}

std::optional<ClaimKind> ipClaimKind(bool plusIPUnclaimed, std::optional<AddonCode> addonAwaitingLocation) {
    // The plan's IP wins even when an add-on waits as well: true together with residentialIP gives
    // included, and the residential one gets its turn once the flag is false.
    if (plusIPUnclaimed)
        return ClaimKind::included;
    if (addonAwaitingLocation == AddonCode::residentialIP)
        return ClaimKind::residential;
    if (addonAwaitingLocation == AddonCode::extraIP)
        return ClaimKind::extra;
    // An empty optional equals neither code, so it ends here, as does an add-on of another sort.
    return std::nullopt;
}

bool offersResidentialIP(bool isFree, bool accessActive, const QList<Location>& locations,
                         const QList<DedicatedIP>& dedicatedIPs,
                         std::optional<AddonCode> addonAwaitingLocation) {
    if (isFree || !accessActive)
        return false;
    // One location with a residential offer is enough, even an unavailable one; availability is
    // judged in offeredLocations. An empty location list gives no offer.
    if (std::none_of(locations.begin(), locations.end(),
                     [](const Location& l) { return l.residential.has_value(); }))
        return false;
    // One residential IP already held ends the offer; dedicated ones of another kind do not.
    if (std::any_of(dedicatedIPs.begin(), dedicatedIPs.end(),
                    [](const DedicatedIP& ip) { return ip.kind == DedicatedIP::Kind::residential; }))
        return false;
    // A residential IP that is bought but not placed yet is left to ipClaimKind, not offered
    // again. With nothing waiting the result is true.
    return addonAwaitingLocation != AddonCode::residentialIP;
}

QString claimNoticeTitle(ClaimKind kind) {
    switch (kind) {
    case ClaimKind::included:
        return QStringLiteral("Your plan includes a dedicated IP");
    case ClaimKind::extra:
        return QStringLiteral("Your new dedicated IP is ready");
    case ClaimKind::residential:
        return QStringLiteral("Your residential IP is ready");
    case ClaimKind::buyExtra:
    case ClaimKind::buyResidential:
        return QStringLiteral("Add an IP");
    }
    return {};
}

QString claimNoticeSymbol(ClaimKind kind) {
    // Only the kind that places a residential IP gets the house; buyResidential has the star like
    // the rest.
    return kind == ClaimKind::residential ? QStringLiteral("house.fill") : QStringLiteral("star.fill");
}

// The two flags work apart: holding a dedicated IP chooses the title and text, being able to buy
// one chooses the button.
ResidentialOfferTexts residentialOfferTexts(bool holdsDedicatedIP, bool canBuyDedicatedIP) {
    ResidentialOfferTexts texts;
    if (holdsDedicatedIP) {
        texts.title = QStringLiteral("Add a residential IP");
        texts.text =
            QStringLiteral("Your dedicated IP is a datacenter address. A residential one comes from a home "
                           "internet provider, so sites that block VPNs and datacenters let it through.");
    } else {
        texts.title = QStringLiteral("Get a residential IP");
        texts.text = QStringLiteral(
            "An address from a home internet provider, for sites that block VPN and datacenter IPs.");
    }
    texts.button = canBuyDedicatedIP ? QStringLiteral("Add Residential IP") : QStringLiteral("See Plans");
    // Must stay the opposite of the test for the button above, so that "See Plans" is the label
    // exactly when the button opens the plans.
    texts.opensPlans = !canBuyDedicatedIP;
    return texts;
}

} // namespace corvane
