#include "FontManager/FontManager.h"

#include "Log/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace corvane::platform {

// Qt 6.4 registers only the default instance of a variable font, so every weight of a variable
// family would be drawn from its regular face. Fontconfig lists the named instances (Thin ... Black)
// as faces of their own, and Qt reads them when it rebuilds its font database. So variable files are
// also added to fontconfig's application fonts; Qt clears those whenever it rebuilds, hence they are
// added again on every change of the font database, before Qt reads fontconfig again.
namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("fonts"));
    return logger;
}

struct VariableFonts {
    QMutex mutex;
    QList<QByteArray> files;
    bool following = false;
};

VariableFonts& variableFonts() {
    static VariableFonts state;
    return state;
}

// A named instance's fontconfig index carries the instance number in its upper 16 bits.
bool isNamedInstance(FcPattern* pattern) {
    int index = 0;
    return FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch && (index >> 16) != 0;
}

// The number of named instances of the file's first face, from its header alone (a full query would
// read every instance's glyph coverage, which fontconfig does once more when the file is added).
int namedInstanceCount(const QByteArray& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    FT_Face face = nullptr;
    int count = 0;
    if (FT_New_Face(library, file.constData(), -1, &face) == 0) {
        count = int(face->style_flags >> 16);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return count;
}

bool namedInstancesListed(const QByteArray& file) {
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) == FcResultMatch &&
            file == reinterpret_cast<const char*>(path) && isNamedInstance(set->fonts[i]))
            return true;
    }
    return false;
}

void listNamedInstances() {
    auto& state = variableFonts();
    QMutexLocker lock(&state.mutex);
    for (const QByteArray& file : std::as_const(state.files)) {
        if (!namedInstancesListed(file))
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.constData()));
    }
}

// Lists the named instances of the variable files among `files` with fontconfig, before Qt reads
// them; returns those files.
QStringList offerNamedInstances(const QStringList& files) {
    auto& state = variableFonts();
    QStringList offered;
    {
        QMutexLocker lock(&state.mutex);
        for (const QString& file : files) {
            const QByteArray encoded = QFile::encodeName(file);
            if (!state.files.contains(encoded) && namedInstanceCount(encoded) > 0) {
                state.files.append(encoded);
                offered.append(file);
            }
        }
        if (offered.isEmpty())
            return offered;
        if (!state.following) {
            state.following = true;
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, &listNamedInstances,
                             Qt::DirectConnection);
        }
    }
    listNamedInstances();
    return offered;
}

// Qt reads fontconfig's list when it first fills its database, usually after the start's fonts are
// registered: the instances listed before are in it. A database filled earlier has only the default
// instance of each variable family; only a removal makes Qt fill it again, adding alone does not.
void showNamedInstances(const QString& sample, const QStringList& families) {
    const bool shown = std::all_of(families.cbegin(), families.cend(), [](const QString& family) {
        return QFontDatabase::styles(family).size() > 1;
    });
    if (shown)
        return;
    const int id = QFontDatabase::addApplicationFont(sample);
    QFontDatabase::removeApplicationFont(id);
}

} // namespace

FontManager::Registration FontManager::registerFontFiles(const QStringList& files) {
    Registration registration;
    const QStringList variable = offerNamedInstances(files);
    QString variableSample;
    QStringList variableFamilies;
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            registration.failedFiles.append(file);
            log().warning("Couldn't register the font file %1", {publicValue(QFileInfo(file).fileName())});
            continue;
        }
        registration.ids.append(id);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (variable.contains(file)) {
            variableSample = file;
            variableFamilies += families;
        }
        for (const QString& family : families) {
            if (!registration.families.contains(family))
                registration.families.append(family);
        }
    }
    if (!variableSample.isEmpty())
        showNamedInstances(variableSample, variableFamilies);
    return registration;
}

} // namespace corvane::platform
