/*
 * Maps reported levels, components and incidents to the titles, symbols, tones and lines of the
 * status sheet. The functions keep no state. Tones for levels come from look() alone, which
 * incidentPill() also asks, so a level has the same colour wherever it appears.
 */
#include "Screens/ServiceStatus/ServiceStatusTexts.h"

#include "Locale/RelativeTime.h"

namespace corvane {

namespace T = ServiceStatusTexts;
using Level = ServiceStatus::Level;
using Tone = StatusTone;

T::LevelLook T::look(Level level) {
    const QString warning = QStringLiteral("exclamationmark.triangle.fill");
    switch (level) {
    case Level::operational:
        return {QStringLiteral("Everything's working"), QStringLiteral("checkmark.circle.fill"), Tone::green};
    case Level::degraded:
        return {QStringLiteral("Some things are slower than usual"), warning, Tone::amber};
    case Level::outage:
        return {QStringLiteral("Part of CorvaneVPN is down"), warning, Tone::coral};
    case Level::maintenance:
        // Maintenance leaves the switch for the return below, which also gives a value outside the
        // enumerators a defined result.
        break;
    }
    return {QStringLiteral("Maintenance in progress"), warning, Tone::amber};
}

QString T::word(Level level) {
    const QString raw = rawValue(level);
    // "outage" would become "O" + "utage"; an empty name stays empty.
    return raw.left(1).toUpper() + raw.mid(1);
}

QList<T::Group> T::componentGroups(const QList<ServiceStatus::Component>& components) {
    const std::pair<QString, QString> order[] = {{QStringLiteral("service"), QStringLiteral("Service")},
                                                 {QStringLiteral("locations"), QStringLiteral("Locations")},
                                                 {QStringLiteral("payments"), QStringLiteral("Payments")}};
    QList<Group> groups;
    // The outer pass fixes the order of the groups, the inner one keeps the reported order within
    // each. Components of payments, service, payments give Service with one, then Payments with
    // two, and no Locations. Keys match exactly, case included.
    for (const auto& [key, title] : order) {
        Group group{title, {}};
        for (const ServiceStatus::Component& component : components)
            if (component.group == key)
                group.components.append(component);
        if (!group.components.isEmpty())
            groups.append(group);
    }
    return groups;
}

T::IncidentPill T::incidentPill(const ServiceStatus::Incident& incident) {
    // Being resolved outweighs the impact: a resolved outage is green, an open one coral.
    if (incident.resolvedAt)
        return {QStringLiteral("Resolved"), Tone::green};
    return {QStringLiteral("Ongoing"), look(incident.impact).tone};
}

QString T::updatedLine(const QDateTime& updatedAt, const QDateTime& now) {
    return QStringLiteral("Updated %1.")
        .arg(locale::formatRelativeTime(updatedAt, now, locale::RelativePresentation::named));
}

} // namespace corvane
