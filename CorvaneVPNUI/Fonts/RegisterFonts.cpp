#include "Fonts/RegisterFonts.h"

#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"

#include <optional>

namespace corvane::Corvane {

namespace {

// Each family's application fonts once registered, none before. A family whose files couldn't be
// read is not tried again; one whose registration a removal undid is registered again.
void registerFamily(std::optional<QList<int>>& ids, QStringList (*files)()) {
    if (!ids || !platform::FontManager::stillRegistered(*ids))
        ids = platform::FontManager::registerOnce(files());
}

QStringList sansFiles() {
    return kitFaces(kitFontFiles(kitResources())).sans;
}

QStringList monoFiles() {
    return kitFaces(kitFontFiles(kitResources())).mono;
}

} // namespace

void registerSansFonts() {
    static std::optional<QList<int>> ids;
    registerFamily(ids, &sansFiles);
}

void registerMonoFonts() {
    static std::optional<QList<int>> ids;
    registerFamily(ids, &monoFiles);
}

void registerFonts() {
    registerSansFonts();
    registerMonoFonts();
}

} // namespace corvane::Corvane
