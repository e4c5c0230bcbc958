#pragma once

#include "Log/Logger.h"

namespace corvane {

// The "widgets" log of the program, under its bundle identifier.
const platform::Logger& widgetsLog();

} // namespace corvane
