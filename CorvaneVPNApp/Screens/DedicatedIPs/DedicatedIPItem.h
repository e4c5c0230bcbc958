#pragma once

#include "Screens/DedicatedIPs/DedicatedIPDecisions.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// What the dedicated IPs page keeps for an address while it lives: its release and its switch to a
// shared IP, each with the sentence of a failure.
struct DedicatedIPRowState {
    bool confirmingRelease = false;
    bool releasing = false;
    std::optional<QString> releaseError;
    bool fallbackBusy = false;
    std::optional<QString> fallbackError;
    bool operator==(const DedicatedIPRowState&) const = default;
};

// An address's data allowance, as its bar and line show it.
struct DedicatedIPUsage {
    UsageFigures figures;
    // "12.5 GB of 50 GB this month · resets Mar 5, 2026".
    QString text;
    bool topUp = false;
    bool operator==(const DedicatedIPUsage&) const = default;
};

// One row of the dedicated IPs page, as decided for it: the header, and what shows while it is open.
struct DedicatedIPItem {
    DedicatedIP ip;
    QString title;
    QString countryCode;
    // "Only yours", or the team that owns it.
    QString owner;
    std::optional<StatusPillContent> statePill;
    bool open = false;
    // Connect turns into Disconnect.
    bool inUse = false;
    bool connectEnabled = false;
    // A residential address's provider, upstream state, allowance and what its traffic can't do.
    std::optional<QString> provider;
    std::optional<UpstreamLine> upstream;
    std::optional<DedicatedIPUsage> usage;
    QString trafficNote;
    StatusPillContent healthPill;
    // "Checked 2 hours ago".
    std::optional<QString> checked;
    QList<HealthLine> healthLines;
    // The team's members who may use it; none for "Only you".
    QList<DedicatedIP::Member> members;
    // Whose owner or admin the person is: they choose who may use it.
    std::optional<Team> manageableTeam;
    // Only a personal address can be released.
    bool releasable = false;
    DedicatedIPRowState state;
    bool pinned = false;
    bool operator==(const DedicatedIPItem&) const = default;
};

} // namespace corvane
