#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// The kit's resource bundle: a folder of this name whose "Fonts" folder holds the brand fonts.
inline constexpr const char* kKitBundleName = "CorvaneVPNCore_CorvaneVPNUI.bundle";

// The folders searched for the kit's bundle, in order: the main bundle's resources, the resources
// beside the program that holds the kit's code, and the main bundle's own folder.
QStringList kitBundleCandidates();

// The kit's bundle in the first candidate folder that holds one.
std::optional<QString> findKitBundle(const QStringList& candidateFolders);

// As findKitBundle, but a build without the kit's bundle is broken: the process stops.
QString requireKitBundle(const QStringList& candidateFolders);

// The kit's bundle, looked up on the first call and kept for the life of the process.
const QString& kitResources();

// The TrueType files in the bundle's "Fonts" folder, by name.
QStringList kitFontFiles(const QString& bundlePath);

// The kit's font files by family, each in their order: the monospaced family's are those whose file
// name begins with "SpaceMono" (case-sensitive), the sans family's are the others.
struct KitFaces {
    QStringList sans;
    QStringList mono;
};
KitFaces kitFaces(const QStringList& fontFiles);

} // namespace corvane
