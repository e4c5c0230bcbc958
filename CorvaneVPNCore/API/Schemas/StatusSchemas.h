/*
 * Read model of the status page, built from the leaves up: ServiceStatus holds lists of components
 * and incidents next to an overall level. All three records take their levels from one shared
 * table, yet each level is a member of its own and none is computed from another. A screen that
 * wants them to agree has to compare them itself.
 */
#pragma once

// The service's status page: the overall level, each component's level and the incidents.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// The four levels of the status page, shared by three enumerations of their own.
template <typename E> constexpr auto statusLevelCases(std::string_view name) {
    // Compiles only for an enumeration that has all four names. An enumerator added to one of the
    // three enumerations alone would have no raw value until it is listed here, and listing it
    // here requires it in all three.
    return caseTable<E>(name, {{E::operational, "operational"},
                               {E::degraded, "degraded"},
                               {E::outage, "outage"},
                               {E::maintenance, "maintenance"}});
}

// One line of the status page. Its group and its level are independent, and both start at their
// first case, so a default-built component reads as an operational service.
struct StatusComponent {
    enum class GroupPayload { service, payments, locations };
    friend constexpr auto enumCasesOf(GroupPayload) {
        using enum GroupPayload;
        return caseTable<GroupPayload>(
            "StatusComponent.GroupPayload",
            {{service, "service"}, {payments, "payments"}, {locations, "locations"}});
    }
    enum class StatusPayload { operational, degraded, outage, maintenance };
    friend constexpr auto enumCasesOf(StatusPayload) {
        return statusLevelCases<StatusPayload>("StatusComponent.StatusPayload");
    }

    GroupPayload group{};
    QString id;
    QString name;
    StatusPayload status{};

    static constexpr auto jsonFields() {
        using S = StatusComponent;
        return fieldList(field("group", &S::group), field("id", &S::id), field("name", &S::name),
                         field("status", &S::status));
    }
    bool operator==(const StatusComponent&) const = default;
};

// An incident; its progress and "resolvedAt" are not tied to each other.
struct StatusIncident {
    enum class ImpactPayload { operational, degraded, outage, maintenance };
    friend constexpr auto enumCasesOf(ImpactPayload) {
        return statusLevelCases<ImpactPayload>("StatusIncident.ImpactPayload");
    }
    // This is the progress of the incident, not a level as in StatusComponent::StatusPayload; the
    // level of an incident is its impact.
    enum class StatusPayload { investigating, monitoring, resolved };
    friend constexpr auto enumCasesOf(StatusPayload) {
        using enum StatusPayload;
        return caseTable<StatusPayload>(
            "StatusIncident.StatusPayload",
            {{investigating, "investigating"}, {monitoring, "monitoring"}, {resolved, "resolved"}});
    }

    QString id;
    ImpactPayload impact{};
    std::optional<QDateTime> resolvedAt;
    QDateTime startedAt;
    StatusPayload status{};
    QString title;
    QString update;

    static constexpr auto jsonFields() {
        using S = StatusIncident;
        return fieldList(field("id", &S::id), field("impact", &S::impact),
                         field("resolvedAt", &S::resolvedAt), field("startedAt", &S::startedAt),
                         field("status", &S::status), field("title", &S::title), field("update", &S::update));
    }
    bool operator==(const StatusIncident&) const = default;
};

// The whole page as one value. Equality includes updatedAt, so two answers with the same levels
// but different times are unequal.
struct ServiceStatus {
    enum class OverallPayload { operational, degraded, outage, maintenance };
    friend constexpr auto enumCasesOf(OverallPayload) {
        return statusLevelCases<OverallPayload>("ServiceStatus.OverallPayload");
    }

    QList<StatusComponent> components;
    QList<StatusIncident> incidents;
    // Default-built this is operational, the same as a real good report. Keep "not loaded yet"
    // outside this record, for example in an optional.
    OverallPayload overall{};
    QDateTime updatedAt;

    static constexpr auto jsonFields() {
        using S = ServiceStatus;
        return fieldList(field("components", &S::components), field("incidents", &S::incidents),
                         field("overall", &S::overall), field("updatedAt", &S::updatedAt));
    }
    bool operator==(const ServiceStatus&) const = default;
};

using DataServiceStatus = Data<ServiceStatus>;

} // namespace corvane::Components::Schemas
