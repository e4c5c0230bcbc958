#pragma once

// What the dedicated IPs page, its rows and their residential block show, decided from plain
// values without widgets.

#include "Screens/Places/DedicatedIPListDecisions.h"

#include "Billing/Checkout.h"
#include "Models/Teams/Team.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;

// One summarised line of an address's health checks.
struct HealthLine {
    QString label;
    QString detail;
    bool ok = false;
    bool operator==(const HealthLine&) const = default;
};
// The geolocation line, then the banking and fintech line; streaming checks give none.
QList<HealthLine> healthLines(const DedicatedIP& ip);
// "Some checks need attention", "All checks passed" or "Not checked yet".
StatusPillContent healthPill(const DedicatedIP& ip);

// ---- page ---------------------------------------------------------------------------------------
// The IP being used now: this address as the target of an up tunnel.
bool isInUse(const AppModel& model, const DedicatedIP& ip);
std::optional<DedicatedIP> inUseIP(const AppModel& model);
std::optional<QDateTime> latestCheck(const QList<DedicatedIP>& ips);
// Filtered by owner; needing attention first, then pinned, else the model's order.
QList<DedicatedIP> listedIPs(const QList<DedicatedIP>& ips, const OwnerFilter& filter,
                             const QSet<QString>& pinned);
StatusPillContent summaryPill(const QList<DedicatedIP>& ips);
// "Add a Dedicated IP" for an active paid account, else "See Plans".
bool offersBuyingAnIP(const AppModel& model);

// ---- row ----------------------------------------------------------------------------------------
// The header's state pill: connected or connecting while in use, else set-up state, else attention.
std::optional<StatusPillContent> rowStatePill(const AppModel& model, const DedicatedIP& ip);
// The row's button is live while in use (to disconnect) or for an address it may connect to.
bool rowConnectEnabled(const AppModel& model, const DedicatedIP& ip);
// The team whose owner or admin the person is, for the access sheet.
std::optional<Team> manageableTeam(const AppModel& model, const DedicatedIP& ip);

// ---- residential block --------------------------------------------------------------------------
struct UpstreamLine {
    QString text;
    StatusTone dot = StatusTone::neutral;
    std::optional<QString> button;
    bool turnsFallbackOn = false;
    bool operator==(const UpstreamLine&) const = default;
};
std::optional<UpstreamLine> upstreamLine(const std::optional<DedicatedIP::UpstreamState>& state);
struct UsageFigures {
    double fraction = 0;
    StatusTone tone = StatusTone::green;
    bool operator==(const UsageFigures&) const = default;
};
UsageFigures usageFigures(const DedicatedIP::Usage& usage);
// "12.5 GB of 50 GB this month · resets Mar 5, 2026".
QString usageText(const DedicatedIP::Usage& usage);
QString trafficNote(const DedicatedIP& ip);
// The subscription's currency, else "NGN" for a preferred "NGN", else "USD".
QString topUpCurrency(const AppModel& model);
CheckoutOrder topUpOrder(const AppModel& model, const DedicatedIP& ip);
// Shown under a fallback button whose request failed.
QString fallbackFailureText();
QString releaseFailureText();

} // namespace corvane
