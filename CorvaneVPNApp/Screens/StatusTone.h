#pragma once

namespace corvane {

// The colour family a screen gives a state (a pill, a notice); the view draws it in the kit's
// colours of that family.
enum class StatusTone { green, coral, amber, blue, neutral };

} // namespace corvane
