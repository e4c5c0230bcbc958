#include "FontManager/FontManager.h"

#include "Log/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>

#include <fontconfig/fontconfig.h>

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

bool hasNamedInstances(const QByteArray& file) {
    FcFontSet* set = FcFontSetCreate();
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(file.constData()), -1, nullptr, nullptr, set);
    bool found = false;
    for (int i = 0; i < set->nfont && !found; ++i)
        found = isNamedInstance(set->fonts[i]);
    FcFontSetDestroy(set);
    return found;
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

void offerNamedInstances(const QStringList& files) {
    auto& state = variableFonts();
    QString sample;
    {
        QMutexLocker lock(&state.mutex);
        for (const QString& file : files) {
            const QByteArray encoded = QFile::encodeName(file);
            if (!state.files.contains(encoded) && hasNamedInstances(encoded)) {
                state.files.append(encoded);
                sample = file;
            }
        }
        if (sample.isEmpty())
            return;
        if (!state.following) {
            state.following = true;
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, &listNamedInstances,
                             Qt::DirectConnection);
        }
    }
    listNamedInstances();
    // Only a removal makes Qt rebuild its database from fontconfig; adding alone does not.
    const int id = QFontDatabase::addApplicationFont(sample);
    QFontDatabase::removeApplicationFont(id);
}

} // namespace

FontManager::Registration FontManager::registerFontFiles(const QStringList& files) {
    Registration registration;
    QStringList loaded;
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            registration.failedFiles.append(file);
            log().warning("Couldn't register the font file %1", {publicValue(QFileInfo(file).fileName())});
            continue;
        }
        loaded.append(file);
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!registration.families.contains(family))
                registration.families.append(family);
        }
    }
    offerNamedInstances(loaded);
    return registration;
}

} // namespace corvane::platform
