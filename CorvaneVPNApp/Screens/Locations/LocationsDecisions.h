#pragma once

// What the locations page and its rows show, decided from the model without widgets.

#include "Model/AppModel.h"
#include "Models/LocationListPresentation.h"

#include "Screens/StatusTone.h"

#include <QString>

#include <optional>
#include <variant>

namespace corvane {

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

QString locationsHeaderSubtitle(const AppModel& model);
// The model's dedicated IPs passing the filter and the search; in use first, then needing attention.
QList<DedicatedIP> visibleDedicatedIPs(const AppModel& model, const OwnerFilter& filter,
                                       const QString& search);
// "All healthy", "1 needs attention", "3 need attention" over every dedicated IP.
QString healthSummary(const QList<DedicatedIP>& ips);
// Connectable locations matching the search: unlocked, favourites, then by name.
QList<Location> matchingLocations(const AppModel& model, const QString& search);
// "12 locations · 2 favourites"; one location reads "1 location".
std::optional<QString> sharedSummary(const AppModel& model);
std::optional<QString> sharedEmptyText(const AppModel& model, const QString& search, bool dedicatedVisible);
std::optional<QString> dedicatedEmptyText(const QList<Location>& matching, const QString& search);

// ---- rows ---------------------------------------------------------------------------------------
// A place in use: the target and a connecting, connected or reconnecting tunnel.
bool isActive(const AppModel& model, const ConnectTarget& target);
// The setting-up, unavailable, releasing or failed pill of an address that can't carry traffic.
struct PlacePill {
    QString text;
    StatusTone tone = StatusTone::neutral;
    bool operator==(const PlacePill&) const = default;
};
std::optional<PlacePill> dedicatedStatusPill(const DedicatedIP& ip);
// The one pill of a dedicated row: its set-up state, else "Needs attention".
std::optional<PlacePill> dedicatedRowPill(const DedicatedIP& ip);
// " · Holt Studio · 2 members" or " · You · Only you".
QString dedicatedOwnerLine(const DedicatedIP& ip);
QString dedicatedRowTitle(const AppModel& model, const DedicatedIP& ip);
// The connect button of a dedicated IP works only for an address that can carry traffic and that
// the account may use; it never connects somewhere else.
bool dedicatedConnectEnabled(const AppModel& model, const DedicatedIP& ip);
QString favouriteLabel(const Location& location, bool favourite);
QString sharedRowActionTitle(const AppModel& model, const Location& location);

} // namespace corvane
