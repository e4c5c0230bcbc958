/*
 * Turns dedicated IPs, the owner filter and the connection state into what the lists show: filter
 * chips, a health line, status pills and whether connecting is offered. The functions keep no
 * state and work everything out from their arguments on each call. isConnectable() decides both
 * the set-up pill and the connect button, so a row with a set-up pill has its button off.
 */
#include "Screens/Places/DedicatedIPListDecisions.h"

#include "Model/AppModel.h"

#include <QMap>

#include <algorithm>

namespace corvane {

bool OwnerFilter::admits(const DedicatedIP& ip) const {
    switch (m_kind) {
    case Kind::all:
        return true;
    case Kind::personal:
        return ip.owner.isPersonal();
    case Kind::team:
        // The personal check comes first, so a personal address whose owner name happens to equal
        // the team's stays out.
        return !ip.owner.isPersonal() && ip.owner.name == m_name;
    }
    // Each kind returns above; this return only closes the path after the switch.
    return true;
}

QList<OwnerChip> ownerChips(const QList<DedicatedIP>& ips, const OwnerFilter& filter) {
    qsizetype personal = 0;
    QMap<QString, qsizetype> teams; // ordered by plain character order
    for (const DedicatedIP& ip : ips) {
        if (ip.owner.isPersonal())
            ++personal;
        else
            ++teams[ip.owner.name];
    }
    // These two chips stay even at zero. Two personal addresses and one of team Ops give "All 3",
    // "Personal 2", "Ops 1".
    QList<OwnerChip> chips{
        {QStringLiteral("All %1").arg(ips.size()), filter == OwnerFilter::all(), OwnerFilter::all()},
        {QStringLiteral("Personal %1").arg(personal), filter == OwnerFilter::personal(),
         OwnerFilter::personal()},
    };
    // A team has a chip only while it owns an address in the list, so a filter on a team without
    // addresses leaves no chip selected.
    for (auto it = teams.cbegin(); it != teams.cend(); ++it)
        chips.append({it.key() + QStringLiteral(" %1").arg(it.value()), filter == OwnerFilter::team(it.key()),
                      OwnerFilter::team(it.key())});
    return chips;
}

QString healthSummary(const QList<DedicatedIP>& ips) {
    const auto count =
        std::count_if(ips.cbegin(), ips.cend(), [](const DedicatedIP& ip) { return ip.needsAttention(); });
    if (count == 0)
        return QStringLiteral("All healthy");
    return QStringLiteral("%1 need%2 attention").arg(count).arg(count == 1 ? QStringLiteral("s") : QString());
}

bool isActive(const AppModel& model, const ConnectTarget& target) {
    return model.target() == target && model.connectionState().isActive();
}

std::optional<StatusPillContent> dedicatedStatusPill(const DedicatedIP& ip) {
    // A connectable address gets no pill here, whatever its status says.
    if (ip.isConnectable())
        return std::nullopt;
    switch (ip.status) {
    case DedicatedIP::Status::quarantined:
        return StatusPillContent{QStringLiteral("Unavailable"), StatusTone::amber};
    case DedicatedIP::Status::releasing:
        return StatusPillContent{QStringLiteral("Releasing"), StatusTone::neutral};
    case DedicatedIP::Status::failed:
        return StatusPillContent{QStringLiteral("Couldn't set up"), StatusTone::coral};
    // An active address lands here too when it is not connectable, and then reads as setting up.
    case DedicatedIP::Status::allocating:
    case DedicatedIP::Status::provisioning:
    case DedicatedIP::Status::active:
    case DedicatedIP::Status::unknown:
        break;
    }
    return StatusPillContent{QStringLiteral("Setting up…"), StatusTone::neutral};
}

std::optional<StatusPillContent> dedicatedRowPill(const DedicatedIP& ip) {
    // The set-up state wins: an address that also needs attention shows only this pill.
    if (const auto pill = dedicatedStatusPill(ip))
        return pill;
    if (ip.needsAttention())
        return StatusPillContent{QStringLiteral("Needs attention"), StatusTone::amber};
    return std::nullopt;
}

bool dedicatedConnectEnabled(const AppModel& model, const DedicatedIP& ip) {
    return ip.isConnectable() && !model.isLocked(ConnectTarget::dedicatedIP(ip.id, ip.locationCode));
}

} // namespace corvane
