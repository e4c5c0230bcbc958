#pragma once

#include <QString>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

// "2.3 (41)": the bundle's version and build; a missing value reads as "0".
QString versionText(const platform::Bundle& bundle);

} // namespace corvane
