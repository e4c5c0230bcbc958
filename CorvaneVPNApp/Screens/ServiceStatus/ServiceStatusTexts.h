#pragma once

#include "Billing/ServiceStatus.h"
#include "Screens/StatusTone.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the service status sheet shows for the status the service reported.
namespace corvane::ServiceStatusTexts {

struct LevelLook {
    QString title;
    QString symbol;
    StatusTone tone;
    bool operator==(const LevelLook&) const = default;
};
LevelLook look(ServiceStatus::Level level);
// The level's name with a capital first letter, for a component's pill.
QString word(ServiceStatus::Level level);

struct Group {
    QString title;
    QList<ServiceStatus::Component> components;
    bool operator==(const Group&) const = default;
};
// Service, Locations and Payments, in that order, each only when it has components; components of
// any other group are not shown.
QList<Group> componentGroups(const QList<ServiceStatus::Component>& components);

struct IncidentPill {
    QString text;
    StatusTone tone;
    bool operator==(const IncidentPill&) const = default;
};
IncidentPill incidentPill(const ServiceStatus::Incident& incident);

// "Updated 5 minutes ago."
QString updatedLine(const QDateTime& updatedAt, const QDateTime& now);

} // namespace corvane::ServiceStatusTexts
