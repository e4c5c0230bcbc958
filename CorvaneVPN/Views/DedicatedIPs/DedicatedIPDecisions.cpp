/*
 * Turns address, team and subscription data into the texts, colours, orders and yes-or-no answers
 * of the dedicated IPs views. The functions keep no state between calls and take the model as
 * const. Some build on others: healthPill reads the lines of healthLines, isInUse answers for
 * inUseIP, rowStatePill and rowConnectEnabled, and topUpOrder gets its currency from
 * topUpCurrency. An empty optional means that there is nothing to show or that nothing was found.
 */
#include "Views/DedicatedIPs/DedicatedIPDecisions.h"

#include "Screens/Connect/ConnectDecisions.h"
#include "Views/Common/StatusTones.h"

#include "Preferences/Preferences.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Locale/DateFormat.h"

#include <algorithm>

namespace corvane {

namespace P = Corvane::Palette;
using Tone = StatusPill::Tone;

// Counts the checks in two groups, geolocation in one, bank and fintech together in the other;
// other kinds are left out. A group without checks gets no line, so the result has zero to two
// lines, geolocation first.
QList<HealthLine> healthLines(const DedicatedIP& ip) {
    qsizetype geoCount = 0, geoPassed = 0, appCount = 0, appPassed = 0;
    for (const HealthCheck& check : ip.checks) {
        const bool passed = check.result == HealthCheck::Result::pass;
        if (check.kind == HealthCheck::Kind::geolocation) {
            ++geoCount;
            // Adding the bool counts 1 for a pass and 0 for any other result.
            geoPassed += passed;
        } else if (check.kind == HealthCheck::Kind::bank || check.kind == HealthCheck::Kind::fintech) {
            ++appCount;
            appPassed += passed;
        }
    }
    QList<HealthLine> lines;
    if (geoCount > 0)
        lines.append(
            {QStringLiteral("Geolocation"),
             QStringLiteral("shows the right country in %1 of %2 databases").arg(geoPassed).arg(geoCount),
             geoPassed == geoCount});
    if (appCount > 0) {
        // Of 5 apps with 3 passing, failing is 2, the text speaks of the 2 apps that flag the
        // address, and the line isn't ok. With none failing it reads 5 of 5.
        const qsizetype failing = appCount - appPassed;
        const QString detail =
            failing == 0 ? QStringLiteral("sign-in works on %1 of %2 test apps").arg(appPassed).arg(appCount)
                         : QStringLiteral("%1 app%2 flag this address. We are moving it to a cleaner range.")
                               .arg(failing)
                               .arg(failing == 1 ? QString() : QStringLiteral("s"));
        lines.append({QStringLiteral("Banking and fintech apps"), detail, failing == 0});
    }
    return lines;
}

// The order decides: a problem wins, then the presence of any check gives green, and no checks at
// all give the neutral text. needsAttention can turn the pill amber even when every line is ok.
StatusPillContent healthPill(const DedicatedIP& ip) {
    const QList<HealthLine> lines = healthLines(ip);
    const bool anyFailing =
        std::any_of(lines.cbegin(), lines.cend(), [](const HealthLine& l) { return !l.ok; });
    if (anyFailing || ip.needsAttention())
        return {QStringLiteral("Some checks need attention"), Tone::amber};
    if (!ip.checks.isEmpty())
        return {QStringLiteral("All checks passed"), Tone::green};
    return {QStringLiteral("Not checked yet"), Tone::neutral};
}

bool isInUse(const AppModel& model, const DedicatedIP& ip) {
    return isActive(model, ConnectTarget::dedicatedIP(ip.id, ip.locationCode));
}

std::optional<DedicatedIP> inUseIP(const AppModel& model) {
    for (const DedicatedIP& ip : model.dedicatedIPs())
        if (isInUse(model, ip))
            return ip;
    return std::nullopt;
}

// Addresses without a check time are skipped, and the result is empty if none has one.
std::optional<QDateTime> latestCheck(const QList<DedicatedIP>& ips) {
    std::optional<QDateTime> latest;
    for (const DedicatedIP& ip : ips)
        if (ip.lastCheckedAt && (!latest || *ip.lastCheckedAt > *latest))
            latest = ip.lastCheckedAt;
    return latest;
}

QList<DedicatedIP> listedIPs(const QList<DedicatedIP>& ips, const OwnerFilter& filter,
                             const QSet<QString>& pinned) {
    QList<DedicatedIP> kept;
    for (const DedicatedIP& ip : ips)
        if (filter.admits(ip))
            kept.append(ip);
    // Addresses that need attention come first, pinned ones lead within each group, and the stable
    // sort keeps the given order among equals. From A plain, B pinned, C needing attention and D
    // needing attention and pinned, the result is D, C, B, A.
    std::stable_sort(kept.begin(), kept.end(), [&pinned](const DedicatedIP& a, const DedicatedIP& b) {
        if (a.needsAttention() != b.needsAttention())
            return a.needsAttention();
        return pinned.contains(a.id) && !pinned.contains(b.id);
    });
    return kept;
}

StatusPillContent summaryPill(const QList<DedicatedIP>& ips) {
    const QString text = healthSummary(ips);
    // The tone is read from the text, so it hangs on the exact wording healthSummary returns; any
    // other text gives amber.
    return {text, text == QStringLiteral("All healthy") ? Tone::green : Tone::amber};
}

bool offersBuyingAnIP(const AppModel& model) {
    return model.accessActive() && !model.isFree();
}

// Being in use takes the place of the address's other pill. Any connection state but Connected
// then reads as connecting.
std::optional<StatusPillContent> rowStatePill(const AppModel& model, const DedicatedIP& ip) {
    if (isInUse(model, ip))
        return StatusPillContent{model.connectionState().is<ConnectionState::Connected>()
                                     ? QStringLiteral("Connected")
                                     : QStringLiteral("Connecting"),
                                 Tone::green};
    if (const auto pill = dedicatedRowPill(ip))
        return StatusPillContent{pill->text, pillTone(pill->tone)};
    return std::nullopt;
}

// An address in use stays enabled whatever dedicatedConnectEnabled says, because its button then
// disconnects.
bool rowConnectEnabled(const AppModel& model, const DedicatedIP& ip) {
    return isInUse(model, ip) || dedicatedConnectEnabled(model, ip);
}

// The owning team must be among the model's teams, with an owner or admin role there; any other
// role gives nothing.
std::optional<Team> manageableTeam(const AppModel& model, const DedicatedIP& ip) {
    if (ip.owner.isPersonal())
        return std::nullopt;
    for (const Team& team : model.teams())
        if (team.id == ip.owner.id && (team.role == Team::Role::owner || team.role == Team::Role::admin))
            return team;
    return std::nullopt;
}

std::optional<UpstreamLine> upstreamLine(const std::optional<DedicatedIP::UpstreamState>& state) {
    if (!state)
        return std::nullopt;
    switch (*state) {
    case DedicatedIP::UpstreamState::up:
        return std::nullopt;
    case DedicatedIP::UpstreamState::down:
        // The last value goes with the button: true here, where it moves to a shared IP, and false
        // for the way back below. The lines without a button carry false too.
        return UpstreamLine{
            QStringLiteral("Unavailable: its provider isn't answering. Devices on it are paused."), P::coral,
            QStringLiteral("Use a Shared IP for Now"), true};
    case DedicatedIP::UpstreamState::quotaExceeded:
        return UpstreamLine{QStringLiteral("This month's data is used up; devices use a shared IP."),
                            Look::amberText, std::nullopt, false};
    case DedicatedIP::UpstreamState::sharedFallback:
        return UpstreamLine{QStringLiteral("Using a shared IP until it's back."), Look::amberText,
                            QStringLiteral("Go Back to the Residential IP"), false};
    case DedicatedIP::UpstreamState::unavailable:
        return UpstreamLine{QStringLiteral("Residential IPs are unavailable right now."), Look::amberText,
                            std::nullopt, false};
    }
    return std::nullopt;
}

UsageFigures usageFigures(const DedicatedIP::Usage& usage) {
    // A cap of zero can't be divided by and a negative one would give a senseless share, so both
    // count as nothing used.
    if (usage.capBytes < 1)
        return {0, P::green};
    const double x = double(usage.usedBytes) / double(usage.capBytes);
    if (x >= 1)
        return {1, Look::amberText};
    // With a cap of 25, 19 used gives 0.76 in green and 20 gives 0.8 in amber; 25 or more has
    // already returned a full bar. A negative use is raised to 0.
    return {std::max(x, 0.0), x >= 0.8 ? Look::amberText : P::green};
}

QString usageText(const DedicatedIP::Usage& usage) {
    // Negative counts become 0 before the cast, as -1 would otherwise turn into a huge unsigned
    // number.
    const auto bytes = [](qint64 value) { return byteCountText(quint64(std::max<qint64>(value, 0)), false); };
    return bytes(usage.usedBytes) + QStringLiteral(" of ") + bytes(usage.capBytes) +
           QStringLiteral(" this month · resets ") + locale::formatDate(usage.resetsAt, u"yMMMd");
}

QString trafficNote(const DedicatedIP& ip) {
    if (ip.isResidential() && ip.udp == false)
        return QStringLiteral(
            "Web and TCP apps only: calls and games that need UDP won't work. No port forwarding.");
    return QStringLiteral("No port forwarding on residential IPs.");
}

QString topUpCurrency(const AppModel& model) {
    // The currency already billed wins. Without billing only a preference for NGN counts, so a
    // user who prefers EUR gets USD.
    if (model.subscription() && model.subscription()->billing)
        return model.subscription()->billing->amount.currency;
    if (model.user() && model.user()->preferredCurrency == QStringLiteral("NGN"))
        return QStringLiteral("NGN");
    return QStringLiteral("USD");
}

// The lease id ties the data to this one address, and the quantity is a fixed single unit.
CheckoutOrder topUpOrder(const AppModel& model, const DedicatedIP& ip) {
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::residentialData;
    order.currency = topUpCurrency(model);
    order.quantity = 1;
    order.leaseID = ip.id;
    return order;
}

QString fallbackFailureText() {
    return QStringLiteral("Couldn't switch the IP. Check your connection and try again.");
}

QString releaseFailureText() {
    return QStringLiteral("Couldn't release the IP. Check your connection and try again.");
}

} // namespace corvane
