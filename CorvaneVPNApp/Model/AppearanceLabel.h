#pragma once

#include "Preferences/Appearance.h"

#include <QString>

namespace corvane {

// How the appearance setting describes each choice: "Match your device's setting" …
QString label(Appearance appearance);

} // namespace corvane
