#pragma once

namespace corvane {

// The two looks a colour can take.
enum class ColorScheme { light, dark };

} // namespace corvane
