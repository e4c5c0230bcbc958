#include "Fonts/RegisterFonts.h"

#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"

#include <utility>

namespace corvane::Corvane {

namespace {

// Which of the kit's families this process registered. A file registered twice makes Qt drop every
// loaded font for nothing, so each family is registered once, by whichever call comes first.
struct Registered {
    bool sans = false;
    bool mono = false;
};

Registered& registered() {
    static Registered families;
    return families;
}

} // namespace

void registerSansFonts() {
    if (std::exchange(registered().sans, true))
        return;
    platform::FontManager::registerFontFiles(kitFaces(kitFontFiles(kitResources())).sans);
}

void registerMonoFonts() {
    if (std::exchange(registered().mono, true))
        return;
    platform::FontManager::registerFontFiles(kitFaces(kitFontFiles(kitResources())).mono);
}

void registerFonts() {
    registerSansFonts();
    registerMonoFonts();
}

} // namespace corvane::Corvane
