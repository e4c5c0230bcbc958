/*
 * Checks how a bundle reads its dictionary and finds resource files on disk. One test reads the
 * running program's own bundle; the others build one from a JSON object in memory or from a
 * temporary folder with an Info.json and a Resources folder beside it. What is absent, unreadable
 * or outside the resources gives an empty result, not an error.
 */
#include "Bundle/Bundle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvane::platform;

TEST(Bundle, MainBundleReadsTheGeneratedDictionary) {
    const Bundle& bundle = Bundle::main();
    EXPECT_EQ(bundle.bundleIdentifier(), QStringLiteral("com.hollin.corvanevpn"));
    // An assertion, because the value is dereferenced on the next line.
    ASSERT_TRUE(bundle.string(QStringLiteral("CorvaneVPNAPIBaseURL")));
    EXPECT_TRUE(bundle.string(QStringLiteral("CorvaneVPNAPIBaseURL"))->endsWith(QStringLiteral("/v1")));
    EXPECT_TRUE(bundle.shortVersionString());
    // Keys configured empty are left out, not written as "".
    EXPECT_FALSE(bundle.object(QStringLiteral("CorvaneVPNKeychainPrefix")));
}

TEST(Bundle, AbsentKeysAreAbsentAndNonTextIsNoString) {
    // A JSON null counts as absent. A boolean is kept as a value but not turned into text, so
    // "Flag" has an object and no string.
    const Bundle bundle(QJsonObject{{QStringLiteral("Flag"), true},
                                    {QStringLiteral("Name"), QStringLiteral("x")},
                                    {QStringLiteral("Null"), QJsonValue::Null}},
                        {});
    EXPECT_FALSE(bundle.object(QStringLiteral("Missing")));
    EXPECT_FALSE(bundle.object(QStringLiteral("Null")));
    EXPECT_EQ(bundle.object(QStringLiteral("Flag")), QVariant(true));
    EXPECT_FALSE(bundle.string(QStringLiteral("Flag")));
    EXPECT_EQ(bundle.string(QStringLiteral("Name")), QStringLiteral("x"));
}

TEST(Bundle, FindsResourcesBesideTheDictionaryAndNothingOutside) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Resources/Fonts"));
    QFile info(dir.filePath(QStringLiteral("Info.json")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(R"({"CFBundleIdentifier": "test.bundle"})");
    // Closing flushes the text to disk before the bundle reads it.
    info.close();
    QFile font(dir.filePath(QStringLiteral("Resources/Fonts/Brand.ttf")));
    // The font stays empty: finding a resource needs the file to exist, not to be a valid font.
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.close();
    // This file really exists one level above Resources, so the lookups for it below fail because
    // of where it lies and not because it is missing.
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();

    const Bundle bundle = Bundle::fromDirectory(dir.path());
    EXPECT_EQ(bundle.bundleIdentifier(), QStringLiteral("test.bundle"));
    EXPECT_TRUE(
        bundle.pathForResource(QStringLiteral("Brand"), QStringLiteral("ttf"), QStringLiteral("Fonts")));
    EXPECT_TRUE(
        bundle.urlForResource(QStringLiteral("Brand"), QStringLiteral("ttf"), QStringLiteral("Fonts")));
    // Without a subfolder the search stays at the top of Resources and does not descend into
    // Fonts.
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("Brand"), QStringLiteral("ttf")));
    // Stepping out is refused both through the resource's name and, below, through the subfolder.
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("../secret"), QStringLiteral("txt")));
    EXPECT_FALSE(
        bundle.pathForResource(QStringLiteral("secret"), QStringLiteral("txt"), QStringLiteral("..")));
}

TEST(Bundle, MissingOrBrokenDictionaryIsEmpty) {
    QTemporaryDir dir;
    // The folder has no Info.json yet; the second check meets one that does not parse.
    EXPECT_TRUE(Bundle::fromDirectory(dir.path()).infoDictionary().isEmpty());
    QFile info(dir.filePath(QStringLiteral("Info.json")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("{not json");
    info.close();
    EXPECT_TRUE(Bundle::fromDirectory(dir.path()).infoDictionary().isEmpty());
}

TEST(Bundle, ListsResourcesOfAnExtensionDirectlyInTheFolderByName) {
    QTemporaryDir dir;
    // A folder whose name ends in the extension must not be listed as a file.
    QDir(dir.path()).mkpath(QStringLiteral("Resources/Nested.ttf"));
    QDir(dir.path()).mkpath(QStringLiteral("Resources/Sub"));
    // Written with b before a, so the sorted result cannot come from creation order. "c.TTF" shows
    // that the extension's case counts, and "Sub/e.ttf" that subfolders are left out unless asked
    // for.
    for (const char* name : {"b.ttf", "a.ttf", "c.TTF", "d.otf", "Sub/e.ttf"}) {
        QFile file(dir.filePath(QStringLiteral("Resources/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const Bundle bundle = Bundle::fromDirectory(dir.path());
    const QString resources = QDir(dir.filePath(QStringLiteral("Resources"))).absolutePath();
    EXPECT_EQ(bundle.pathsForResources(QStringLiteral("ttf")),
              (QStringList{resources + QStringLiteral("/a.ttf"), resources + QStringLiteral("/b.ttf")}));
    EXPECT_EQ(bundle.pathsForResources(QStringLiteral("ttf"), QStringLiteral("Sub")),
              QStringList{resources + QStringLiteral("/Sub/e.ttf")});
    EXPECT_TRUE(bundle.pathsForResources(QStringLiteral("ttf"), QStringLiteral("Missing")).isEmpty());
    EXPECT_TRUE(bundle.pathsForResources(QStringLiteral("ttf"), QStringLiteral("..")).isEmpty());
    // A bundle built without a folder has nowhere to search and lists nothing.
    EXPECT_TRUE(Bundle(QJsonObject{}, {}).pathsForResources(QStringLiteral("ttf")).isEmpty());
}
