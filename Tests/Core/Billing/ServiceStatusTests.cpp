/*
 * Checks the service status as a value: the level strings, then equality and hashing of the whole
 * status and its incidents. Components and incidents are built around one fixed UTC instant, so no
 * result depends on when or where the test runs.
 */
#include "Billing/ServiceStatus.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;
using Level = ServiceStatus::Level;

namespace {

const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());

// Name and description are the same for each component, so two of them differ only by id and
// level.
ServiceStatus::Component component(const char* id, Level level = Level::operational) {
    return {QString::fromLatin1(id), QStringLiteral("API"), QStringLiteral("service"), level};
}

} // namespace

TEST(ServiceStatus, LevelsMatchExactly) {
    const std::pair<Level, const char*> cases[] = {
        {Level::operational, "operational"},
        {Level::degraded, "degraded"},
        {Level::outage, "outage"},
        {Level::maintenance, "maintenance"},
    };
    for (const auto& [level, raw] : cases) {
        EXPECT_EQ(rawValue(level), QString::fromLatin1(raw));
        EXPECT_EQ(fromRawValue<Level>(QString::fromLatin1(raw)), level);
    }
    // Near misses give no value rather than a default level, so the caller has to decide what an
    // unknown level means.
    for (const char16_t* text : {u"Operational", u"outage ", u"OUTAGE", u"major_outage", u""})
        EXPECT_EQ(fromRawValue<Level>(text), std::nullopt) << QString::fromUtf16(text).toStdString();
}

TEST(ServiceStatus, EqualityFollowsOrderAndResolution) {
    const ServiceStatus empty{Level::operational, {}, {}, start};
    EXPECT_EQ(empty, ServiceStatus(empty));

    const ServiceStatus ab{Level::degraded, {component("a"), component("b", Level::outage)}, {}, start};
    const ServiceStatus ba{Level::degraded, {component("b", Level::outage), component("a")}, {}, start};
    // The same two components in another order make a different status, so a reordered list counts
    // as a change.
    EXPECT_NE(ab, ba);
    EXPECT_NE(qHash(ab), qHash(ba));

    const ServiceStatus::Incident ongoing{QStringLiteral("inc_1"),
                                          QStringLiteral("Slow payments"),
                                          QStringLiteral("Investigating"),
                                          Level::degraded,
                                          start,
                                          std::nullopt};
    ServiceStatus::Incident resolved = ongoing;
    // Setting the end time, an hour after the start, is the only change. The id stays the same, so
    // code that follows an incident must match by id and use equality to notice that it was
    // resolved.
    resolved.resolvedAt = start.addSecs(3600);
    EXPECT_NE(ongoing, resolved);
    EXPECT_EQ(ongoing.id, resolved.id);
    EXPECT_NE(qHash(ongoing), qHash(resolved));

    ServiceStatus withIncident = empty;
    // The nested incident must take part in the status's own equality, since nothing else differs
    // from the empty one.
    withIncident.incidents = {resolved};
    EXPECT_NE(empty, withIncident);
    EXPECT_EQ(qHash(withIncident), qHash(ServiceStatus(withIncident)));
}
