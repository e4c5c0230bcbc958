#include "Fonts/KitResources.h"

#include "Bundle/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace corvane {

QStringList kitBundleCandidates() {
    const platform::Bundle& main = platform::Bundle::main();
    // The kit is linked into the program, so the bundle holding its code is the program's folder,
    // which differs from the main bundle only when that was replaced.
    const platform::Bundle code = platform::Bundle::fromDirectory(QCoreApplication::applicationDirPath());
    QStringList candidates;
    for (const QString& folder : {main.resourcePath(), code.resourcePath(), main.bundlePath()}) {
        if (!folder.isEmpty())
            candidates.append(folder);
    }
    return candidates;
}

std::optional<QString> findKitBundle(const QStringList& candidateFolders) {
    for (const QString& folder : candidateFolders) {
        const QFileInfo bundle(QDir(folder).filePath(QString::fromLatin1(kKitBundleName)));
        if (bundle.isDir())
            return bundle.absoluteFilePath();
    }
    return std::nullopt;
}

QString requireKitBundle(const QStringList& candidateFolders) {
    if (auto bundle = findKitBundle(candidateFolders))
        return *bundle;
    qFatal("unable to find bundle named CorvaneVPNCore_CorvaneVPNUI");
}

const QString& kitResources() {
    static const QString bundle = requireKitBundle(kitBundleCandidates());
    return bundle;
}

QStringList kitFontFiles(const QString& bundlePath) {
    QDir fonts(QDir(bundlePath).filePath(QStringLiteral("Fonts")));
    fonts.setFilter(QDir::Files);
    fonts.setSorting(QDir::Name);
    // Matched by hand: a name filter would start the expression engine at start-up for one suffix.
    QStringList files;
    for (const QString& name : fonts.entryList())
        if (name.endsWith(QStringLiteral(".ttf"), Qt::CaseSensitive))
            files.append(fonts.filePath(name));
    return files;
}

KitFaces kitFaces(const QStringList& fontFiles) {
    KitFaces faces;
    for (const QString& file : fontFiles) {
        const bool mono =
            QFileInfo(file).fileName().startsWith(QStringLiteral("SpaceMono"), Qt::CaseSensitive);
        (mono ? faces.mono : faces.sans).append(file);
    }
    return faces;
}

} // namespace corvane
