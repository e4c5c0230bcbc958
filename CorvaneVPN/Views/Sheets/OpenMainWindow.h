#pragma once

#include "Billing/MacSheet.h"

#include <functional>
#include <optional>

namespace corvane {

// What a window other than the main one (the settings window, the status-bar menu) is handed to
// open the main window, with an application-wide sheet over it when one is given.
using OpenMainWindow = std::function<void(std::optional<MacSheet> sheet)>;

} // namespace corvane
