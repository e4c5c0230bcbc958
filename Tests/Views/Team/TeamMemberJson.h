/*
 * Builds the JSON of one team member from the few fields the tests vary, with the rest fixed (a
 * limit of 3 devices, 1 in use); the user ID follows from the member's, so "m2" gives "usr_m2".
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace corvane::test {

// A team member as the service lists it.
inline QJsonObject memberJson(const char* id, const QString& name, const QString& email, const char* role,
                              const char* status = "active") {
    return {{"dedicatedIps", QJsonArray()},
            {"deviceLimit", 3},
            {"devicesInUse", 1},
            {"email", email},
            {"id", id},
            {"invitedAt", "2026-01-03T00:00:00Z"},
            {"mfaEnabled", false},
            {"name", name},
            {"role", role},
            {"status", status},
            {"userId", QStringLiteral("usr_") + QString::fromLatin1(id)}};
}

} // namespace corvane::test
