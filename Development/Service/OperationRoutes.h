#pragma once

// Finds the operation of a request by its method and path, from the same operation table that the
// client builds its requests from.

#include "API/Operations/OperationTable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::development {

struct Route {
    api::OperationID operation{};
    QStringList pathParameters;
};

// `path` is below the API's base path, e.g. "/devices/d1/config".
std::optional<Route> routeOf(QStringView method, QStringView path);

} // namespace corvane::development
