/*
 * Loads a program's information dictionary and finds files in its resource folder. fromDirectory
 * gathers both from one folder; main does so on first use for the executable's folder, unless
 * setMain has already put another bundle in place. One mutex guards loading and replacing that
 * process-wide bundle. Lookups report what they can't find as nullopt or an empty list, so the
 * caller picks the fallback.
 */
#include "Bundle/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>

namespace corvane::platform {

namespace {

struct MainBundle {
    QMutex mutex;
    // Empty means not loaded yet, which differs from a loaded bundle whose dictionary is empty.
    std::optional<Bundle> bundle;
};

// Built on first use, so initialisers of other static objects can already ask for the bundle.
MainBundle& mainBundle() {
    static MainBundle instance;
    return instance;
}

} // namespace

Bundle::Bundle(QJsonObject infoDictionary, QString resourcePath, QString bundlePath)
    : m_info(std::move(infoDictionary)), m_resourcePath(std::move(resourcePath)),
      m_bundlePath(std::move(bundlePath)) {}

Bundle Bundle::fromDirectory(const QString& directory) {
    QJsonObject info;
    QFile file(QDir(directory).filePath(QStringLiteral("Info.json")));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        // Broken JSON gives a null document and ends like a top-level array: an empty dictionary,
        // with both paths still set.
        if (document.isObject())
            info = document.object();
    }
    return Bundle(info, QDir(directory).filePath(QStringLiteral("Resources")),
                  QDir(directory).absolutePath());
}

const Bundle& Bundle::main() {
    auto& state = mainBundle();
    QMutexLocker lock(&state.mutex);
    // applicationDirPath needs the QCoreApplication object, so unless setMain ran first, the first
    // call must come after its creation.
    if (!state.bundle)
        state.bundle = fromDirectory(QCoreApplication::applicationDirPath());
    return *state.bundle;
}

void Bundle::setMain(Bundle bundle) {
    auto& state = mainBundle();
    QMutexLocker lock(&state.mutex);
    state.bundle = std::move(bundle);
}

std::optional<QVariant> Bundle::object(const QString& key) const {
    const auto it = m_info.constFind(key);
    // A JSON null counts as absent, while false, 0 and "" are values.
    if (it == m_info.constEnd() || it->isNull() || it->isUndefined())
        return std::nullopt;
    return it->toVariant();
}

std::optional<QString> Bundle::string(const QString& key) const {
    const auto it = m_info.constFind(key);
    // Nothing is converted: a number 42 is absent here, though object() returns it.
    if (it == m_info.constEnd() || !it->isString())
        return std::nullopt;
    return it->toString();
}

std::optional<QString> Bundle::bundleIdentifier() const {
    return string(QStringLiteral("CFBundleIdentifier"));
}
std::optional<QString> Bundle::shortVersionString() const {
    return string(QStringLiteral("CFBundleShortVersionString"));
}
std::optional<QString> Bundle::version() const {
    return string(QStringLiteral("CFBundleVersion"));
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& extension,
                                               const QString& subdirectory) const {
    if (m_resourcePath.isEmpty() || name.isEmpty())
        return std::nullopt;
    // A resource name is a plain file name; anything that walks out of the folder is no resource.
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    // "icon" with "png" becomes "icon.png", while "../icon" is refused for its slash. The ".."
    // test looks at plain text, so a subfolder named "a..b" is refused too.
    if (fileName.contains(QLatin1Char('/')) || subdirectory.contains(QStringLiteral("..")))
        return std::nullopt;
    QDir dir(m_resourcePath);
    if (!subdirectory.isEmpty() && !dir.cd(subdirectory))
        return std::nullopt;
    const QFileInfo info(dir.filePath(fileName));
    // A folder of that name doesn't count as a resource.
    if (!info.isFile())
        return std::nullopt;
    return info.absoluteFilePath();
}

std::optional<QUrl> Bundle::urlForResource(const QString& name, const QString& extension,
                                           const QString& subdirectory) const {
    const auto path = pathForResource(name, extension, subdirectory);
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

QStringList Bundle::pathsForResources(const QString& extension, const QString& subdirectory) const {
    if (m_resourcePath.isEmpty() || extension.isEmpty() || extension.contains(QLatin1Char('/')) ||
        subdirectory.contains(QStringLiteral("..")))
        return {};
    QDir dir(m_resourcePath);
    if (!subdirectory.isEmpty() && !dir.cd(subdirectory))
        return {};
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    // Matched by hand: a name filter would start the expression engine at start-up for one suffix.
    const QString suffix = QStringLiteral(".") + extension;
    // The dot belongs to the suffix: "png" takes "a.png" but not "apng", and "a.PNG" is left out
    // because case counts.
    QStringList paths;
    for (const QString& name : dir.entryList())
        if (name.endsWith(suffix, Qt::CaseSensitive))
            paths.append(QFileInfo(dir.filePath(name)).absoluteFilePath());
    return paths;
}

} // namespace corvane::platform
