#pragma once

#include "Coding/Json.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace corvane {

// The service's answer to the version check: the oldest build it still accepts (0 or less: no
// minimum) and the newest build.
struct AppVersions {
    qint64 minBuild = 0;
    qint64 latestBuild = 0;

    static constexpr auto jsonFields() {
        return coding::fieldList(coding::field("minBuild", &AppVersions::minBuild),
                                 coding::field("latestBuild", &AppVersions::latestBuild));
    }
    friend bool operator==(const AppVersions&, const AppVersions&) = default;

    // Reads {"data": {"minBuild": n, "latestBuild": n}}; absent when the body is not that shape.
    static std::optional<AppVersions> fromResponseBody(const QByteArray& body);
};

} // namespace corvane
