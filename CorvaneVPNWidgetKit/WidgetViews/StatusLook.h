#pragma once

#include "SharedStatus.h"

#include "Color/Color.h"

#include <QString>

// How every widget view colours and words a connection state.
namespace corvane::StatusLook {

// The dot and the brand accent.
Color color(SharedStatus::Kind kind);
// The status line.
Color textColor(SharedStatus::Kind kind);
// Shown verbatim.
QString word(SharedStatus::Kind kind);
// Connecting, protected and reconnecting.
bool isOn(SharedStatus::Kind kind);

} // namespace corvane::StatusLook
