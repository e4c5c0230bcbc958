#pragma once

#include "SharedStatus.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class ConnectTarget;

// What the widgets get of the application model: the status record and its places. Reads the
// model on the main thread and keeps nothing.
namespace WidgetStatus {

// The whole status for the given headline and failure text; `updatedAt` stays the distant past so
// that equal states give equal records.
SharedStatus build(const AppModel& model, const QString& title, const std::optional<QString>& failure);
// One place a widget may offer, named by its identifier.
SharedStatus::Place place(const ConnectTarget& target, const AppModel& model);
// Connectable dedicated IPs (pinned first), smart when it is the current target, then the locations.
QList<SharedStatus::Place> places(const AppModel& model);
// "Smart location"; the location's city and country; or the bare code when it is not known.
QString title(const ConnectTarget& target, const AppModel& model);

} // namespace WidgetStatus

} // namespace corvane
