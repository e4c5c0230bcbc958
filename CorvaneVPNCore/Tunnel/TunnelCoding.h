#pragma once

// The tunnel's JSON coder lives with the other coding rules, where the models use it too.
#include "Coding/TunnelCoding.h"
