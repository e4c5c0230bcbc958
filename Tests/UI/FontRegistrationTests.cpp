/*
 * Checks that the shipped fonts are found on disk, registered with Qt no more often than needed,
 * and resolved to the intended face for each weight. The lookup tests build throwaway bundle
 * folders, while the font tests register real files from the bundle beside the test program and
 * ask Qt what came of it. Qt's application fonts and the main bundle belong to the whole process,
 * so a test that depends on them clears them, restores them or needs a process to itself.
 */
#include "FontManager/FontManager.h"
#include "Fonts/KitResources.h"
#include "Fonts/RegisterFonts.h"
#include "Type/Font.h"

#include "Bundle/Bundle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace corvane;
using Weight = corvane::Font::Weight;
using corvane::platform::Bundle;
using corvane::platform::FontManager;

namespace {

// The build's own kit bundle, beside the test program.
QString builtKitBundle() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/") +
           QString::fromLatin1(kKitBundleName);
}

// An ASSERT in a helper leaves only the helper: if the folder cannot be made, the test is marked
// failed but the caller goes on. mkpath makes the bundle folder and its Fonts folder in one go.
void makeKitBundle(const QString& folder) {
    ASSERT_TRUE(QDir(folder).mkpath(QString::fromLatin1(kKitBundleName) + QStringLiteral("/Fonts")));
}

// Puts the main bundle back when a test replaced it.
struct MainBundleScope {
    // Runs on every way out of the test, also when an ASSERT returns early. It builds the bundle
    // from the program's folder again and does not save the one that was replaced.
    ~MainBundleScope() { Bundle::setMain(Bundle::fromDirectory(QCoreApplication::applicationDirPath())); }
};

} // namespace

TEST(RegisterFonts, BrandFamiliesResolveToTheShippedFontsWithRealWeights) {
    Corvane::registerFonts();
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("Inter Variable")));
    EXPECT_TRUE(families.contains(QStringLiteral("Space Mono")));

    // Every weight draws from the variable font's instance of that weight, not from a bolder or
    // thinner regular face.
    const std::pair<Weight, const char*> sans[] = {
        {Weight::thin, "Thin"},       {Weight::ultraLight, "ExtraLight"}, {Weight::light, "Light"},
        {Weight::regular, "Regular"}, {Weight::medium, "Medium"},         {Weight::semibold, "SemiBold"},
        {Weight::bold, "Bold"},       {Weight::heavy, "ExtraBold"},       {Weight::black, "Black"},
    };
    for (const auto& [weight, style] : sans) {
        // QFontInfo tells which face Qt settled on, while a QFont only repeats what was asked for.
        // A missing instance therefore shows up here as another family or style name.
        const QFontInfo info(Font::corvane(17, weight));
        EXPECT_EQ(info.family(), QStringLiteral("Inter Variable"));
        EXPECT_EQ(info.styleName(), QLatin1String(style));
        // The size is in pixels, not points: at 96 dots per inch, 17 points would come back as
        // about 23.
        EXPECT_EQ(info.pixelSize(), 17);
    }
    // Style names alone would not show that the outlines differ. The same word has to come out
    // narrower in thin than in black, which fails if both draw from one face.
    EXPECT_LT(QFontMetricsF(Font::corvane(17, Weight::thin)).horizontalAdvance(QStringLiteral("Corvane")),
              QFontMetricsF(Font::corvane(17, Weight::black)).horizontalAdvance(QStringLiteral("Corvane")));

    // The mono family has a regular and a bold face; other weights take the nearest.
    const std::pair<Weight, const char*> mono[] = {{Weight::regular, "Regular"},
                                                   {Weight::bold, "Bold"},
                                                   {Weight::black, "Bold"},
                                                   {Weight::thin, "Regular"}};
    for (const auto& [weight, style] : mono) {
        const QFontInfo info(Font::corvaneMono(13, weight));
        EXPECT_EQ(info.family(), QStringLiteral("Space Mono"));
        EXPECT_EQ(info.styleName(), QLatin1String(style));
    }
}

// Each registration makes Qt drop every font it had loaded: a family is registered once, and again
// only after the process removed its application fonts.
TEST(RegisterFonts, AFamilyIsRegisteredOnceAndAgainAfterARemoval) {
    Corvane::registerFonts();
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Space Mono")));
    // Made after the first registration, so it counts only what the second call causes.
    QSignalSpy changes(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    Corvane::registerFonts();
    EXPECT_EQ(changes.count(), 0);

    // registerFonts() has to notice this. A mere flag saying that it ran before would leave both
    // families missing from here on.
    QFontDatabase::removeAllApplicationFonts();
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Space Mono")));
    Corvane::registerFonts();
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Space Mono")));
    // The sans family has to come back with its named instances as well, not just as a family
    // name.
    EXPECT_EQ(QFontInfo(Font::corvane(17, Weight::semibold)).styleName(), QStringLiteral("SemiBold"));
}

// A process of its own for each test: which families are registered depends on what ran before.
TEST(MonoFaceOnFirstUse, TheStartRegistersTheSansAndTheFirstMonospacedFontTheRestOnce) {
    Corvane::registerSansFonts();
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Inter Variable")));
    // This is the state a process starts with: the monospaced files are left out until some text
    // needs them.
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Space Mono")));

    // The context object of the connection, which is cut when `watch` is destroyed at the end of
    // the test, so the lambda and its reference to a local do not outlive it.
    QObject watch;
    int changes = 0;
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, &watch, [&changes] { ++changes; });
    // Asking for the font is what registers the family, so the font database changes in the middle
    // of this call.
    const QFontInfo bold(Font::corvaneMono(13, Weight::bold));
    EXPECT_EQ(bold.family(), QStringLiteral("Space Mono"));
    EXPECT_EQ(bold.styleName(), QStringLiteral("Bold"));
    // The exact number is left open, since only the first use itself has to show. It is recorded
    // below and must not grow after that.
    ASSERT_GT(changes, 0);
    // The sans family keeps its named instances through the later registration.
    EXPECT_EQ(QFontInfo(Font::corvane(17, Weight::semibold)).styleName(), QStringLiteral("SemiBold"));

    // Registered once, whichever call asks again.
    const int firstUse = changes;
    // Another size and another weight of the same family: neither may set off a registration of
    // its own.
    EXPECT_EQ(QFontInfo(Font::corvaneMono(15, Weight::regular)).styleName(), QStringLiteral("Regular"));
    Corvane::registerFonts();
    Corvane::registerSansFonts();
    EXPECT_EQ(changes, firstUse);
}

TEST(RegisterFonts, TheBuildShipsTheFontsWithTheirLicences) {
    const QStringList fonts = kitFontFiles(builtKitBundle());
    QStringList names;
    // The list holds full paths, and only the file names are compared, so the check does not
    // depend on where the build put the bundle.
    for (const QString& file : fonts)
        names.append(QFileInfo(file).fileName());
    EXPECT_TRUE(names.contains(QStringLiteral("InterVariable.ttf")));
    EXPECT_TRUE(names.contains(QStringLiteral("SpaceMono_400Regular.ttf")));
    EXPECT_TRUE(names.contains(QStringLiteral("SpaceMono_700Bold.ttf")));
    // kitFontFiles lists no text files, so the licences are looked up by their path in the same
    // folder.
    for (const char* licence : {"InterVariable-OFL.txt", "SpaceMono-OFL.txt"})
        EXPECT_TRUE(QFile::exists(builtKitBundle() + QStringLiteral("/Fonts/") + QLatin1String(licence)));
    // The application's own monospaced family sits in the main bundle's resources.
    const QString resources = Bundle::main().resourcePath();
    EXPECT_TRUE(QFile::exists(resources + QStringLiteral("/GeistMono_400Regular.ttf")));
    EXPECT_TRUE(QFile::exists(resources + QStringLiteral("/GeistMono-OFL.txt")));
}

TEST(KitResources, OnlyTrueTypeFilesOfTheFontsFolderCount) {
    QTemporaryDir dir;
    makeKitBundle(dir.path());
    const QString fonts = dir.filePath(QString::fromLatin1(kKitBundleName) + QStringLiteral("/Fonts"));
    // A bundle whose Fonts folder is empty gives an empty list, just as a missing bundle does at
    // the end of this test.
    EXPECT_TRUE(kitFontFiles(dir.filePath(QString::fromLatin1(kKitBundleName))).isEmpty());
    // The files stay empty, because only their names decide. B is made before A so that the
    // expected order, A then B, comes from sorting.
    for (const char* name : {"B.ttf", "A.ttf", "Licence.txt", "C.otf", "D.TTF"}) {
        QFile file(fonts + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder with a font's name must not be taken for a file.
    ASSERT_TRUE(QDir(fonts).mkdir(QStringLiteral("Nested.ttf")));
    // C.otf has another suffix and D.TTF differs in case, so of the five files and the folder only
    // two are left.
    EXPECT_EQ(kitFontFiles(dir.filePath(QString::fromLatin1(kKitBundleName))),
              (QStringList{fonts + QStringLiteral("/A.ttf"), fonts + QStringLiteral("/B.ttf")}));
    EXPECT_TRUE(kitFontFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

// The first folder lacks the bundle and the other two have it, so the result shows both that a
// miss is passed over and that the order of the candidates decides.
TEST(KitResources, TheFirstCandidateHoldingTheBundleWins) {
    QTemporaryDir first, second, third;
    makeKitBundle(second.path());
    makeKitBundle(third.path());
    const QStringList candidates{first.path(), second.path(), third.path()};
    EXPECT_EQ(findKitBundle(candidates), QDir(second.path()).filePath(QString::fromLatin1(kKitBundleName)));
    EXPECT_EQ(findKitBundle({third.path()}),
              QDir(third.path()).filePath(QString::fromLatin1(kKitBundleName)));
    EXPECT_EQ(findKitBundle({first.path()}), std::nullopt);

    // A file of the bundle's name is no bundle.
    QFile file(QDir(first.path()).filePath(QString::fromLatin1(kKitBundleName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name now exists in the first folder, yet the result is the same as without it, so the
    // lookup must ask for a folder and not merely for something of that name.
    EXPECT_EQ(findKitBundle({first.path()}), std::nullopt);
}

TEST(KitResources, CandidatesAreMainResourcesProgramResourcesAndMainBundleFolder) {
    MainBundleScope restore;
    QTemporaryDir main;
    Bundle::setMain(Bundle::fromDirectory(main.path()));
    const QString program = QCoreApplication::applicationDirPath();
    // The order is part of the contract, since the first hit wins. The candidates are listed
    // without a look at the disk: no Resources folder was made in the temporary one, and it is
    // still offered.
    EXPECT_EQ(kitBundleCandidates(),
              (QStringList{main.path() + QStringLiteral("/Resources"), program + QStringLiteral("/Resources"),
                           QDir(main.path()).absolutePath()}));

    // A main bundle made from a dictionary alone has no folders to offer.
    Bundle::setMain(Bundle(QJsonObject{}, QString{}));
    // Both entries that came from the main bundle drop out, and the program's own folder remains
    // as the one place to look.
    EXPECT_EQ(kitBundleCandidates(), QStringList{program + QStringLiteral("/Resources")});
}

TEST(KitResourcesDeathTest, AMissingBundleStopsTheProcess) {
    // This style runs the test program anew for the child instead of going on from a bare fork,
    // which matters in a process that may hold several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir empty;
    // The call ends the child process only. The text is matched as a pattern against what the
    // child wrote to standard error.
    EXPECT_DEATH(requireKitBundle({empty.path()}), "unable to find bundle named CorvaneVPNCore_CorvaneVPNUI");
}

// Each registration makes Qt drop every font it had loaded: a file is registered once, and again
// after a removal of the application fonts, even when another family's file took its freed id.
TEST(FontManager, AFileIsRegisteredOnceAndAgainAfterARemovalWhateverTookItsId) {
    const QString spaceMono = builtKitBundle() + QStringLiteral("/Fonts/SpaceMono_400Regular.ttf");
    const QStringList sans = kitFaces(kitFontFiles(builtKitBundle())).sans;
    ASSERT_FALSE(sans.isEmpty());
    // Clears whatever earlier tests registered, so that the ids handed out below start from the
    // same point both times.
    QFontDatabase::removeAllApplicationFonts();
    const QList<int> first = FontManager::registerOnce({spaceMono});
    ASSERT_EQ(first.size(), 1);
    QSignalSpy changes(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    // The second call hands back the ids it already has, and the spy shows that Qt's database was
    // left alone.
    EXPECT_EQ(FontManager::registerOnce({spaceMono}), first);
    EXPECT_TRUE(FontManager::stillRegistered(first));
    EXPECT_EQ(changes.count(), 0);

    QFontDatabase::removeAllApplicationFonts();
    // Sets up the case under test: after the removal the sans file receives the very id that Space
    // Mono had. If ids were not reused, the checks below would prove nothing.
    ASSERT_EQ(FontManager::registerFontFiles({sans.constFirst()}).ids, first);
    // The id is in use again, but for another font, so comparing ids alone would wrongly say yes
    // here.
    EXPECT_FALSE(FontManager::stillRegistered(first));
    const QList<int> again = FontManager::registerOnce({spaceMono});
    ASSERT_EQ(again.size(), 1);
    // Asks Qt what the returned id stands for, since an id by itself could still be the sans
    // file's.
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(again.constFirst()),
              QStringList{QStringLiteral("Space Mono")});
    EXPECT_TRUE(FontManager::stillRegistered(again));
}

TEST(FontManager, UnreadableFilesAreReportedAndTheRestRegistered) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("Missing.ttf"));
    const QString damaged = dir.filePath(QStringLiteral("Damaged.ttf"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    // Closed before the registration, so that the ten bytes are on disk and not still in the
    // file's buffer.
    file.close();
    const QString spaceMono = builtKitBundle() + QStringLiteral("/Fonts/SpaceMono_400Regular.ttf");

    // The two bad files come first, so the good one is registered only if a failure does not end
    // the run. One does not exist, the other opens but holds no font.
    const FontManager::Registration registration =
        FontManager::registerFontFiles({missing, damaged, spaceMono});
    // Failures are reported by full path and in the order the files were given.
    EXPECT_EQ(registration.failedFiles, (QStringList{missing, damaged}));
    EXPECT_EQ(registration.families, QStringList{QStringLiteral("Space Mono")});
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Space Mono")));
}

TEST(FontManager, VariableInstancesSurviveQtRebuildingItsDatabase) {
    const QString inter = builtKitBundle() + QStringLiteral("/Fonts/InterVariable.ttf");
    const FontManager::Registration registration = FontManager::registerFontFiles({inter});
    EXPECT_EQ(registration.families, QStringList{QStringLiteral("Inter Variable")});
    EXPECT_TRUE(registration.failedFiles.isEmpty());
    // The baseline: the instance is there before Qt rebuilds anything, so a later miss can be put
    // down to the rebuild.
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Inter Variable")).contains(QStringLiteral("SemiBold")));

    // Qt rebuilds its database when fonts are added or removed; the instances stay.
    const QString spaceMono = builtKitBundle() + QStringLiteral("/Fonts/SpaceMono_400Regular.ttf");
    // Goes straight to Qt, past FontManager, so nothing of ours gets a chance to add the instances
    // again.
    const int id = QFontDatabase::addApplicationFont(spaceMono);
    ASSERT_GE(id, 0);
    QFontDatabase::removeApplicationFont(id);
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Inter Variable")).contains(QStringLiteral("SemiBold")));
    // Built from the family name alone, without the application's own font helper, so the match
    // from weight 600 to SemiBold is made by Qt's database.
    QFont semibold(QStringLiteral("Inter Variable"));
    semibold.setWeight(QFont::DemiBold);
    EXPECT_EQ(QFontInfo(semibold).styleName(), QStringLiteral("SemiBold"));
}

// Each weight drawn is a face of its own; they all read the variable file through one mapping, so
// its pages count once however many weights a window shows.
TEST(FontManager, TheWeightsOfAVariableFileShareOneMapping) {
    Corvane::registerSansFonts();
    QImage canvas(160, 40, QImage::Format_ARGB32_Premultiplied);
    // Drawing is what makes Qt load a face; merely naming a font might not. Five weights therefore
    // stand for five faces opened from one file.
    for (const Weight weight :
         {Weight::regular, Weight::medium, Weight::semibold, Weight::bold, Weight::black}) {
        QPainter painter(&canvas);
        painter.setFont(Font::corvane(17, weight));
        painter.drawText(canvas.rect(), QStringLiteral("Corvane"));
    }
    // Confirms that the weights are true instances. If all five had fallen back to a single face,
    // one mapping would prove nothing.
    EXPECT_EQ(QFontInfo(Font::corvane(17, Weight::bold)).styleName(), QStringLiteral("Bold"));

    // Linux lists each mapped range of the process here on a line ending in its file's path, so
    // counting the path counts the mappings. None at all fails too, as the font must be mapped and
    // not copied into memory.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_EQ(mapped.count("/InterVariable.ttf"), 1) << mapped.toStdString();
}
