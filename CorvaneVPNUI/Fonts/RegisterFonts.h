#pragma once

namespace corvane::Corvane {

// Registers the kit's font files ("Inter Variable", "Space Mono") for this process. Only the first
// call does anything; it stops the process when the build holds no kit bundle. Call it on the GUI
// thread at start-up, before any brand font is used.
void registerFonts();

} // namespace corvane::Corvane
