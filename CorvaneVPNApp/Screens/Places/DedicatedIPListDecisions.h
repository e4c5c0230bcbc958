#pragma once

// What the lists of dedicated IPs (the locations page's, the dedicated IPs page) decide alike.

#include "Models/DedicatedIP.h"
#include "Preferences/ConnectTarget.h"
#include "Screens/StatusTone.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;

// The owner filter of dedicated-IP lists: all, the person's own, or a team by name.
class OwnerFilter {
public:
    static OwnerFilter all() { return OwnerFilter(Kind::all, {}); }
    static OwnerFilter personal() { return OwnerFilter(Kind::personal, {}); }
    static OwnerFilter team(QString name) { return OwnerFilter(Kind::team, std::move(name)); }
    bool admits(const DedicatedIP& ip) const;
    bool operator==(const OwnerFilter&) const = default;

private:
    enum class Kind { team, all, personal };
    OwnerFilter(Kind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
    Kind m_kind;
    QString m_name;
};

struct OwnerChip {
    QString label;
    bool selected = false;
    OwnerFilter filter = OwnerFilter::all();
    bool operator==(const OwnerChip&) const = default;
};
// "All n", "Personal n", then one chip per team name in plain character order.
QList<OwnerChip> ownerChips(const QList<DedicatedIP>& ips, const OwnerFilter& filter);

// "All healthy", "1 needs attention", "3 need attention" over every dedicated IP.
QString healthSummary(const QList<DedicatedIP>& ips);

// A place in use: the target and a connecting, connected or reconnecting tunnel.
bool isActive(const AppModel& model, const ConnectTarget& target);
// A pill's words and its colour family.
struct StatusPillContent {
    QString text;
    StatusTone tone = StatusTone::neutral;
    bool operator==(const StatusPillContent&) const = default;
};
// The setting-up, unavailable, releasing or failed pill of an address that can't carry traffic.
std::optional<StatusPillContent> dedicatedStatusPill(const DedicatedIP& ip);
// The one pill of a dedicated row: its set-up state, else "Needs attention".
std::optional<StatusPillContent> dedicatedRowPill(const DedicatedIP& ip);
// The connect button of a dedicated IP works only for an address that can carry traffic and that
// the account may use; it never connects somewhere else.
bool dedicatedConnectEnabled(const AppModel& model, const DedicatedIP& ip);

} // namespace corvane
