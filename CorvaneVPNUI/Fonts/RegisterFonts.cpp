#include "Fonts/RegisterFonts.h"

#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"

#include <QFontDatabase>

#include <algorithm>

namespace corvane::Corvane {

namespace {

// What one family's registration left: the files' application fonts and their families.
struct Registered {
    bool tried = false;
    platform::FontManager::Registration registration;

    // Gone when the process removed its application fonts since; an id a removal freed can come back
    // for another family's file.
    bool gone() const {
        const QList<int>& ids = registration.ids;
        return std::any_of(ids.cbegin(), ids.cend(), [this](int id) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            return families.isEmpty() || !registration.families.contains(families.constFirst());
        });
    }
};

// A file registered twice makes Qt drop every loaded font for nothing, so each family is registered
// once, by whichever call comes first, and again only after a removal. Files that couldn't be read
// are not tried again.
bool due(const Registered& family) {
    return !family.tried || family.gone();
}

void registerFiles(Registered& family, const QStringList& files) {
    family.tried = true;
    family.registration = platform::FontManager::registerFontFiles(files);
}

Registered& sans() {
    static Registered family;
    return family;
}

Registered& mono() {
    static Registered family;
    return family;
}

} // namespace

void registerSansFonts() {
    if (due(sans()))
        registerFiles(sans(), kitFaces(kitFontFiles(kitResources())).sans);
}

void registerMonoFonts() {
    if (due(mono()))
        registerFiles(mono(), kitFaces(kitFontFiles(kitResources())).mono);
}

void registerFonts() {
    registerSansFonts();
    registerMonoFonts();
}

} // namespace corvane::Corvane
