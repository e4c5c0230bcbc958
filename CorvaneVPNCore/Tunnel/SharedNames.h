#pragma once

// The names shared with the tunnel extension live in Support, where the connection engine and
// the tunnel side both use them.
#include "Support/SharedNames.h"
