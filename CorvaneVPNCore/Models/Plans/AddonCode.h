#pragma once

// Add-on codes belong to billing, which the plans build on.
#include "Billing/AddonCode.h"
