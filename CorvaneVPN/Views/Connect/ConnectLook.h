#pragma once

// The colours the connect page's pieces draw their states in.

#include "Screens/Connect/ConnectDecisions.h"

#include "Color/Color.h"

namespace corvane {

struct ConnectButtonColors {
    Color disc;
    Color ring;
    Color inner;
    Color symbol;
    bool operator==(const ConnectButtonColors&) const = default;
};
ConnectButtonColors connectButtonColors(ConnectionState::Kind kind);

// Amber near the limit, else green.
Color allowanceColor(const AllowanceFigures& figures);

} // namespace corvane
