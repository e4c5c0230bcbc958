#pragma once

#include "Color/AppliedAppearance.h"

#include "Appearance/SystemAppearance.h"

#include "WaitUntil.h"

namespace corvane::test {

// The application's appearance once the desktop has answered its question about the colour
// scheme: a test that uses it ends with no bus call in flight when the program exits.
inline AppliedAppearance& settledAppearance() {
    AppliedAppearance& appearance = AppliedAppearance::shared();
    const platform::SystemAppearance& system = appearance.system();
    waitUntil(&system, &platform::SystemAppearance::preferenceRead,
              [&] { return system.hasReadPreference(); });
    return appearance;
}

} // namespace corvane::test
