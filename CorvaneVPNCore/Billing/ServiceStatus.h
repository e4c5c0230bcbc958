#pragma once

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// The service's public status page.
struct ServiceStatus {
    // Compared only for equality: no order, no list of cases, no text of its own.
    enum class Level { operational, degraded, outage, maintenance };

    // Identified by `id`.
    struct Component {
        QString id;
        QString name;
        QString group; // "service", "payments" or "locations" as the service words it
        Level level = Level::operational;

        bool operator==(const Component&) const = default;
    };

    // Identified by `id`. Over once resolvedAt is present; it stays in the list.
    struct Incident {
        QString id;
        QString title;
        QString update; // the latest update text
        Level impact = Level::degraded;
        QDateTime startedAt;
        std::optional<QDateTime> resolvedAt;

        bool operator==(const Incident&) const = default;
    };

    Level overall = Level::operational;
    QList<Component> components; // in the service's order
    QList<Incident> incidents;   // in the service's order, ongoing and resolved
    QDateTime updatedAt;

    bool operator==(const ServiceStatus&) const = default;
};

template <>
inline constexpr auto enumCases<ServiceStatus::Level> = std::to_array<EnumCase<ServiceStatus::Level>>({
    {ServiceStatus::Level::operational, "operational"},
    {ServiceStatus::Level::degraded, "degraded"},
    {ServiceStatus::Level::outage, "outage"},
    {ServiceStatus::Level::maintenance, "maintenance"},
});
template <> inline constexpr std::string_view enumName<ServiceStatus::Level> = "ServiceStatus.Level";

inline size_t qHash(const ServiceStatus::Component& c, size_t seed = 0) {
    return hashFields(seed, c.id, c.name, c.group, c.level);
}
inline size_t qHash(const ServiceStatus::Incident& i, size_t seed = 0) {
    return hashFields(seed, i.id, i.title, i.update, i.impact, i.startedAt, i.resolvedAt);
}
inline size_t qHash(const ServiceStatus& s, size_t seed = 0) {
    return hashFields(seed, s.overall, s.components, s.incidents, s.updatedAt);
}

} // namespace corvane
