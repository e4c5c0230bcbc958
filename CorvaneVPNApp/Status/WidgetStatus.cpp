/*
 * Builds the widget status by reading the model once and copying what it finds into a plain
 * record. The connection state gives the kind, the note and the connected time, while the target
 * gives the place line and the next place. The offered places are built by the same function as
 * the next place, so one target looks alike in both. Names fall back to the location code when the
 * model does not know the location.
 */
#include "Status/WidgetStatus.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Status/ConnectTargetID.h"

#include "Coding/ReferenceDate.h"

#include <algorithm>

namespace corvane {

namespace {

// Null for a target without an ID and for an ID the model does not list; callers then keep their
// defaults.
const DedicatedIP* findIP(const AppModel& model, const ConnectTarget& target) {
    const std::optional<QString> id = target.dedicatedIPID();
    if (!id)
        return nullptr;
    for (const DedicatedIP& ip : model.dedicatedIPs())
        if (ip.id == *id)
            return &ip;
    return nullptr;
}

QString cityAndCountryCode(const Location& location) {
    return location.city + QStringLiteral(", ") + location.countryCode;
}

QString nameOf(const QString& code, const AppModel& model) {
    const std::optional<Location> location = model.location(code);
    return location ? cityAndCountryCode(*location) : code;
}

SharedStatus::Kind kindOf(const ConnectionState& state) {
    return std::visit(
        Overloaded{
            [](const ConnectionState::Connecting&) { return SharedStatus::Kind::connecting; },
            [](const ConnectionState::Connected&) { return SharedStatus::Kind::protected_; },
            [](const ConnectionState::Failed&) { return SharedStatus::Kind::actionNeeded; },
            [](const ConnectionState::Disconnected&) { return SharedStatus::Kind::off; },
            [](const ConnectionState::Reconnecting&) { return SharedStatus::Kind::reconnecting; },
        },
        state.value());
}

// The first source that has an answer wins: the exit check, then the tunnel's report, then the
// address of the targeted dedicated IP. The connection state is not consulted, so a dedicated
// target can show its address while disconnected.
std::optional<QString> ipOf(const AppModel& model) {
    if (model.exitCheck())
        return model.exitCheck()->ip;
    if (model.tunnelStatus() && model.tunnelStatus()->exitIP)
        return model.tunnelStatus()->exitIP;
    if (model.target())
        if (const DedicatedIP* ip = findIP(model, *model.target()))
            return ip->address;
    return std::nullopt;
}

} // namespace

QString WidgetStatus::title(const ConnectTarget& target, const AppModel& model) {
    if (target.isSmart())
        return QStringLiteral("Smart location");
    const std::optional<Location> location = model.location(target.locationCode());
    return location ? location->city + QStringLiteral(", ") + location->country : target.locationCode();
}

SharedStatus::Place WidgetStatus::place(const ConnectTarget& target, const AppModel& model) {
    // "Shared" stays the owner for smart and location targets, and for a dedicated IP that is no
    // longer in the model's list.
    SharedStatus::Place place{ConnectTargetID::id(target), {}, QStringLiteral("Shared"), std::nullopt};
    switch (target.kind()) {
    case ConnectTarget::Kind::smart:
        place.name = QStringLiteral("Smart location");
        break;
    case ConnectTarget::Kind::location:
        place.name = nameOf(target.locationCode(), model);
        break;
    case ConnectTarget::Kind::dedicatedIP:
        place.name = nameOf(target.locationCode(), model);
        if (const DedicatedIP* ip = findIP(model, target)) {
            place.owner = ip->owner.kind == DedicatedIP::Owner::Kind::team ? ip->owner.name
                                                                           : QStringLiteral("Personal");
            place.address = ip->address;
        }
        break;
    }
    return place;
}

QList<SharedStatus::Place> WidgetStatus::places(const AppModel& model) {
    QList<DedicatedIP> ips;
    for (const DedicatedIP& ip : model.dedicatedIPs())
        if (ip.isConnectable())
            ips.append(ip);
    const QSet<QString>& pinned = model.preferences().pinnedDedicatedIPs();
    // Stable, so the model's order survives within each group: a, b, c, d with b and d pinned
    // becomes b, d, a, c.
    std::stable_sort(ips.begin(), ips.end(), [&](const DedicatedIP& a, const DedicatedIP& b) {
        return pinned.contains(a.id) && !pinned.contains(b.id);
    });

    QList<ConnectTarget> targets;
    for (const DedicatedIP& ip : ips)
        targets.append(ConnectTarget::dedicatedIP(ip.id, ip.locationCode));
    if (model.target() && model.target()->isSmart())
        targets.append(ConnectTarget::smart());
    for (const Location& location : model.connectableLocations())
        targets.append(ConnectTarget::location(location.code));

    QList<SharedStatus::Place> result;
    result.reserve(targets.size());
    for (const ConnectTarget& target : targets)
        result.append(place(target, model));
    return result;
}

SharedStatus WidgetStatus::build(const AppModel& model, const QString& title,
                                 const std::optional<QString>& failure) {
    const ConnectionState& state = model.connectionState();
    const std::optional<ConnectTarget>& target = model.target();
    const bool failed = state.is<ConnectionState::Failed>();

    SharedStatus status;
    status.kind = kindOf(state);
    status.title = title;
    if (target) {
        const std::optional<Location> location = model.location(*target);
        // Uses the short country code, as in "Paris, FR", where title() would give "Paris,
        // France". The fallback covers a target without a known location, giving "Smart location"
        // or the bare code.
        status.place = location ? cityAndCountryCode(*location) : WidgetStatus::title(*target, model);
    }
    // A failure takes the note even when its text is absent, so the IP label never appears beside
    // a failed state.
    if (failed)
        status.note = failure;
    else if (target)
        status.note = model.ipLabel(*target);
    status.ip = ipOf(model);
    status.isDedicated = target && target->kind() == ConnectTarget::Kind::dedicatedIP;
    if (const auto* connected = state.as<ConnectionState::Connected>())
        status.connectedSince = connected->since;
    // Counters held from a tunnel that is down are stale.
    if (state.isActive() && model.tunnelStatus()) {
        status.bytesReceived = model.tunnelStatus()->bytesReceived;
        status.bytesSent = model.tunnelStatus()->bytesSent;
    }
    if (target)
        status.next = place(*target, model);
    status.places = places(model);
    // Only these two phases count as signed in; any other phase reports false.
    status.signedIn =
        model.phase() == AppModel::Phase::ready || model.phase() == AppModel::Phase::needsPermission;
    status.updatedAt = coding::ReferenceDate::distantPast();
    return status;
}

} // namespace corvane
