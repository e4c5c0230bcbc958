#pragma once

#include "Preferences/ConnectTarget.h"

#include <QString>

#include <optional>

namespace corvane {

// The place identifiers that the widgets show and send back: "smart", "location:<code>" and
// "dedicated:<id>:<location code>".
namespace ConnectTargetID {

QString id(const ConnectTarget& target);
// Absent for anything that is not one of the three forms; the kind word is compared exactly.
std::optional<ConnectTarget> target(const QString& id);

} // namespace ConnectTargetID

} // namespace corvane
