#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace corvane::platform {

// A program's information dictionary and resources. The main bundle reads "Info.json" and the
// "Resources" folder beside the executable; tests build bundles from their own dictionary.
class Bundle {
public:
    Bundle() = default;
    Bundle(QJsonObject infoDictionary, QString resourcePath, QString bundlePath = {});

    // The bundle found in a folder holding Info.json (an absent or unreadable file is empty).
    static Bundle fromDirectory(const QString& directory);

    // The process's main bundle; replaceable so that tests and tools can run with their own.
    static const Bundle& main();
    static void setMain(Bundle bundle);

    const QJsonObject& infoDictionary() const { return m_info; }
    // A key's value, absent when the dictionary lacks it.
    std::optional<QVariant> object(const QString& key) const;
    // A key's text, absent when the key is missing or holds no text.
    std::optional<QString> string(const QString& key) const;

    std::optional<QString> bundleIdentifier() const;
    std::optional<QString> shortVersionString() const;
    std::optional<QString> version() const;

    QString resourcePath() const { return m_resourcePath; }
    // The folder the bundle was read from; empty for a bundle made from a dictionary alone.
    QString bundlePath() const { return m_bundlePath; }
    // The file "<name>.<extension>" in the resources (or their subfolder), absent when missing.
    std::optional<QString> pathForResource(const QString& name, const QString& extension,
                                           const QString& subdirectory = {}) const;
    std::optional<QUrl> urlForResource(const QString& name, const QString& extension,
                                       const QString& subdirectory = {}) const;
    // Every file "*.<extension>" directly in the resources (or their subfolder), by name; empty
    // when there are none.
    QStringList pathsForResources(const QString& extension, const QString& subdirectory = {}) const;

private:
    QJsonObject m_info;
    QString m_resourcePath;
    QString m_bundlePath;
};

} // namespace corvane::platform
