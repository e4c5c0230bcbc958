#include "Fonts/RegisterFonts.h"

#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"

namespace corvane::Corvane {

void registerFonts() {
    static bool fontsRegistered = false;
    if (fontsRegistered)
        return;
    // Set first, so that the work is never repeated, also when this call finds nothing.
    fontsRegistered = true;
    platform::FontManager::registerFontFiles(kitFontFiles(kitResources()));
}

} // namespace corvane::Corvane
