#pragma once

namespace corvane::Corvane {

// Registers the kit's sans files ("Inter Variable") for this process: what the program's start
// needs. Only the first call does anything, unless the process removed its application fonts since;
// it stops the process when the build holds no kit bundle.
// Call it on the GUI thread at start-up, before any brand font is used.
void registerSansFonts();

// Registers the kit's monospaced files ("Space Mono"). Font::corvaneMono calls it, so that a start
// that draws no monospaced text doesn't register them. Registered once, as above.
void registerMonoFonts();

// Both of the above: every kit family, for tools and tests that draw any of them.
void registerFonts();

} // namespace corvane::Corvane
