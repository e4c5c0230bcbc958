#include "FontManager/FontManager.h"

#include "Log/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace corvane::platform {

// Qt 6.4 registers only the default instance of a variable font, so every weight of a variable
// family would be drawn from its regular face. Fontconfig lists the named instances (Thin ... Black)
// as faces of their own, and Qt reads them when it rebuilds its font database. So the named
// instances of variable files are also added to fontconfig's application fonts; Qt clears those
// whenever it rebuilds, hence they are added again on every change of the font database, before Qt
// reads fontconfig again.
//
// Each face Qt opens from a file maps that file anew, and every weight on screen is a face: a
// variable file is mapped once here and given to Qt as data, and its instances name that data
// (Qt's ":qmemoryfonts/<id>"), so that all weights read the same pages.
namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("fonts"));
    return logger;
}

struct VariableFile {
    QByteArray path;
    QByteArray data;             // the file mapped for the process's lifetime
    QList<FcPattern*> instances; // as fontconfig reads them from the file, kept for good
    int id = -1;                 // the application font Qt holds the data as; -1 before it does
    QStringList families;
};

struct VariableFonts {
    ~VariableFonts() {
        for (const VariableFile& file : std::as_const(files))
            for (FcPattern* pattern : file.instances)
                FcPatternDestroy(pattern);
    }
    QMutex mutex;
    QList<VariableFile> files;
    bool following = false;
};

VariableFonts& variableFonts() {
    static VariableFonts state;
    return state;
}

QByteArray memoryName(int id) {
    return QByteArrayLiteral(":qmemoryfonts/") + QByteArray::number(id);
}

// A named instance's fontconfig index carries the instance number in its upper 16 bits.
bool isNamedInstance(FcPattern* pattern) {
    int index = 0;
    return FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch && (index >> 16) != 0;
}

// The number of named instances of the file's first face, from its header alone: only a variable
// file's instances are queried in full.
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

// The whole file, mapped read-only and never unmapped: Qt and FreeType read it as long as the
// process draws text. Empty when it can't be read.
QByteArray mapForever(const QByteArray& file) {
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        mapped = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return {};
    return QByteArray::fromRawData(static_cast<const char*>(mapped), qsizetype(info.st_size));
}

bool namedInstancesListed(const QByteArray& name) {
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) == FcResultMatch &&
            name == reinterpret_cast<const char*>(path) && isNamedInstance(set->fonts[i]))
            return true;
    }
    return false;
}

// The named instances as fontconfig reads them from the file, once: re-listing copies them. One query
// of the whole file reads the glyph coverage once for all its instances.
QList<FcPattern*> queryNamedInstances(const QByteArray& path) {
    QList<FcPattern*> patterns;
    FcFontSet* all = FcFontSetCreate();
    int count = 0;
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.constData()), ~0u, nullptr, &count, all);
    for (int i = 0; i < all->nfont; ++i) {
        int index = 0;
        FcPatternGetInteger(all->fonts[i], FC_INDEX, 0, &index);
        // Upper bits 0: the default instance, which Qt lists itself; 0x8000: the variable font as such.
        const int instance = index >> 16;
        if (instance != 0 && instance != 0x8000)
            patterns.append(FcPatternDuplicate(all->fonts[i]));
    }
    FcFontSetDestroy(all);
    return patterns;
}

// Lists the file's instances under the name of Qt's copy of the data.
void listNamedInstances(const VariableFile& file) {
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!set) {
        // Fontconfig makes the application set with its first file; Qt does the same.
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(":/non-existent"));
        set = FcConfigGetFonts(nullptr, FcSetApplication);
    }
    if (!set)
        return;
    const QByteArray name = memoryName(file.id);
    for (FcPattern* queried : file.instances) {
        FcPattern* pattern = FcPatternDuplicate(queried);
        FcPatternDel(pattern, FC_FILE);
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(name.constData()));
        if (!FcFontSetAdd(set, pattern))
            FcPatternDestroy(pattern);
    }
}

void listNamedInstances() {
    QList<VariableFile> files;
    {
        auto& state = variableFonts();
        QMutexLocker lock(&state.mutex);
        files = state.files;
    }
    // A font removed from Qt's database leaves its id to the next one added: an id holding other
    // families is no longer the file's. (While Qt rebuilds, every id reads as holding none.)
    for (const VariableFile& file : std::as_const(files)) {
        if (file.id < 0)
            continue;
        const QStringList held = QFontDatabase::applicationFontFamilies(file.id);
        if ((held.isEmpty() || held == file.families) && !namedInstancesListed(memoryName(file.id)))
            listNamedInstances(file);
    }
}

// The variable file's entry, mapped on first use; null when the file is no variable font or can't be
// read (it is registered as a file then).
VariableFile* variableFile(const QString& file) {
    auto& state = variableFonts();
    const QByteArray encoded = QFile::encodeName(file);
    for (VariableFile& known : state.files)
        if (known.path == encoded)
            return &known;
    if (namedInstanceCount(encoded) <= 0)
        return nullptr;
    const QByteArray data = mapForever(encoded);
    if (data.isEmpty())
        return nullptr;
    state.files.append({encoded, data, queryNamedInstances(encoded), -1, {}});
    if (!state.following) {
        state.following = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         qOverload<>(&listNamedInstances), Qt::DirectConnection);
    }
    return &state.files.last();
}

// Adds the file, a variable one as its mapped data (left in `data`; `first` tells whether this call
// mapped it) with its instances listed; the font's id, or -1.
int addFile(const QString& file, QByteArray& data, bool& first) {
    {
        QMutexLocker lock(&variableFonts().mutex);
        const qsizetype known = variableFonts().files.size();
        if (VariableFile* mapped = variableFile(file))
            data = mapped->data;
        first = variableFonts().files.size() > known;
    }
    if (data.isEmpty())
        return QFontDatabase::addApplicationFont(file);
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return id;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    {
        QMutexLocker lock(&variableFonts().mutex);
        VariableFile* mapped = variableFile(file);
        mapped->id = id;
        mapped->families = families;
    }
    listNamedInstances();
    return id;
}

// Qt reads fontconfig's list when it first fills its database, usually after the start's fonts are
// registered: the instances listed before are in it. A database filled earlier has only the default
// instance of each variable family; only a removal makes Qt fill it again, adding alone does not.
void showNamedInstances(const QByteArray& sample, const QStringList& families) {
    const bool shown = std::all_of(families.cbegin(), families.cend(), [](const QString& family) {
        return QFontDatabase::styles(family).size() > 1;
    });
    if (shown)
        return;
    QFontDatabase::removeApplicationFont(QFontDatabase::addApplicationFontFromData(sample));
}

} // namespace

namespace {

// What registerOnce registered: each file's application font, and the families each one held then.
struct OnceRegistered {
    QHash<QString, int> ids;
    QHash<int, QStringList> families;
};

OnceRegistered& onceRegistered() {
    static OnceRegistered registered;
    return registered;
}

bool holds(int id) {
    const auto found = onceRegistered().families.constFind(id);
    return found != onceRegistered().families.constEnd() && !found->isEmpty() &&
           QFontDatabase::applicationFontFamilies(id) == *found;
}

} // namespace

QList<int> FontManager::registerOnce(const QStringList& files) {
    OnceRegistered& registered = onceRegistered();
    QStringList missing;
    for (const QString& file : files) {
        const auto found = registered.ids.constFind(file);
        if (found == registered.ids.constEnd() || !holds(*found))
            missing.append(file);
    }
    if (!missing.isEmpty()) {
        const Registration registration = registerFontFiles(missing);
        // The ids follow the files that could be read, in their order.
        qsizetype next = 0;
        for (const QString& file : std::as_const(missing)) {
            if (registration.failedFiles.contains(file) || next >= registration.ids.size())
                continue;
            const int id = registration.ids.at(next++);
            registered.ids.insert(file, id);
            registered.families.insert(id, QFontDatabase::applicationFontFamilies(id));
        }
    }
    QList<int> ids;
    for (const QString& file : files) {
        if (const auto found = registered.ids.constFind(file); found != registered.ids.constEnd())
            ids.append(*found);
    }
    return ids;
}

bool FontManager::stillRegistered(const QList<int>& ids) {
    return std::all_of(ids.cbegin(), ids.cend(), &holds);
}

FontManager::Registration FontManager::registerFontFiles(const QStringList& files) {
    Registration registration;
    QByteArray variableSample;
    QStringList variableFamilies;
    for (const QString& file : files) {
        QByteArray variable;
        bool first = false;
        const int id = addFile(file, variable, first);
        if (id < 0) {
            registration.failedFiles.append(file);
            log().warning("Couldn't register the font file %1", {publicValue(QFileInfo(file).fileName())});
            continue;
        }
        registration.ids.append(id);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A file registered again after a removal finds its instances listed since.
        if (first) {
            variableSample = variable;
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
