/*
 * Moves a program bundle into the applications folder of a temporary home and checks the files
 * left behind. The fixture fills an environment whose launch and terminate functions only record,
 * so nothing is started or ended. The plan compares the running build with the installed one and
 * chooses to copy, replace or just open; the move carries that out, launches the installed copy
 * and then ends this process, and the background form does its copying on a worker. Clean-up is
 * the installed copy's part afterwards, steered by the arguments which that launch passed on.
 */
#include "Shell/AppMover.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

using namespace corvane;
using corvane::test::errorOf;

namespace {

// A home folder with a bundle outside ~/Applications, and a launcher that only records.
class AppMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // A build tree's program folder: the installed copy never keeps its name.
        environment.bundlePath = home.filePath(QStringLiteral("src/CorvaneVPN/build/run/bin"));
        environment.applicationsFolder = home.filePath(QStringLiteral("Applications"));
        environment.dataHome = home.filePath(QStringLiteral(".local/share"));
        environment.configHome = home.filePath(QStringLiteral(".config"));
        environment.programName = QStringLiteral("CorvaneVPN");
        environment.bundleIdentifier = QStringLiteral("com.hollin.corvanevpn");
        // Programs are appended but arguments overwritten, so launchArguments describes the last
        // launch only. launchSucceeds is read at the time of the call, so a test can still change
        // it after SetUp.
        environment.launch = [this](const QString& program, const QStringList& arguments) {
            launched.append(program);
            launchArguments = arguments;
            return launchSucceeds;
        };
        environment.terminate = [this] { ++terminations; };
        // Needs bundlePath, so it comes after the paths. Build 100 is the running build that the
        // other tests measure against.
        makeBundle(environment.bundlePath, QStringLiteral("100"), "new program");
    }

    // Can be called again on the same path to change the build, since each file is truncated and
    // rewritten. Without a build the version key is left out altogether. A failed assertion in
    // here ends only this helper, not the test that called it.
    static void makeBundle(const QString& path, const std::optional<QString>& build,
                           const QByteArray& program) {
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/Resources")));
        QJsonObject info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.hollin.corvanevpn")}};
        if (build)
            info.insert(QStringLiteral("CFBundleVersion"), *build);
        writeFile(path + QStringLiteral("/Info.json"), QJsonDocument(info).toJson());
        writeFile(path + QStringLiteral("/CorvaneVPN"), program);
        // A newly written file has no execute right, and the copy test checks that this right
        // survives the move.
        QFile::setPermissions(path + QStringLiteral("/CorvaneVPN"), QFile::ReadOwner | QFile::WriteOwner |
                                                                        QFile::ExeOwner | QFile::ReadOther |
                                                                        QFile::ExeOther);
        writeFile(path + QStringLiteral("/Resources/palette.json"), "{}");
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/Resources/icons/hicolor/48x48/apps")));
        writeFile(path + QStringLiteral("/Resources/icons/hicolor/48x48/apps/com.hollin.corvanevpn.png"),
                  "icon");
        // One top-level name per line, the manifest itself included; naming a folder takes in all
        // that lies below it.
        writeFile(path + QStringLiteral("/Bundle.manifest"),
                  "CorvaneVPN\nInfo.json\nResources\nBundle.manifest\n");
        // Built beside the program, never part of it.
        writeFile(path + QStringLiteral("/corvane-dev-tunnel-extension"), "stand-in");
    }
    // Creates or truncates the file but never its folder, so callers make the folder first.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that can't be opened reads as empty, so comparing with some expected text also proves
    // that the file exists.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString installed() const { return environment.installedPath(); }
    // Leaves out hidden entries. A trashed staging folder starts with a dot and would not show up
    // here, which is why the clean-up test lists the trash itself.
    QStringList trashedFiles() const {
        return QDir(environment.dataHome + QStringLiteral("/Trash/files"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Hidden entries count, so a staging folder left behind by a move makes these comparisons
    // fail. A missing folder gives an empty list.
    QStringList applicationsEntries() const {
        return QDir(environment.applicationsFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir home;
    // Tests change this after SetUp, and the functions under test take it as an argument, so a
    // change counts from the next call.
    AppMover::Environment environment;
    QStringList launched;
    QStringList launchArguments;
    bool launchSucceeds = true;
    int terminations = 0;
};

TEST_F(AppMoverTest, LocationIsInstalledOnlyInsideTheApplicationsFolder) {
    EXPECT_EQ(AppMover::currentLocation(environment), AppMover::Location::elsewhere);
    environment.bundlePath = installed();
    EXPECT_EQ(AppMover::currentLocation(environment), AppMover::Location::installed);
    // A sibling whose name merely begins like the folder is not inside it.
    environment.bundlePath = environment.applicationsFolder + QStringLiteral("-old/CorvaneVPN");
    EXPECT_EQ(AppMover::currentLocation(environment), AppMover::Location::elsewhere);
}

TEST_F(AppMoverTest, PlanComparesBuildsByNumericOrder) {
    // Nothing is installed at this point, which is the one situation that calls for a plain copy.
    EXPECT_EQ(AppMover::plan(environment), AppMover::Plan::copy);
    struct Case {
        std::optional<QString> installedBuild;
        QString runningBuild;
        AppMover::Plan plan;
    };
    // Versions are compared part by part as numbers: 1.9 is older than 1.10 because 9 is less than
    // 10, though text order would say the opposite. Equal builds open the installed copy, and an
    // installed copy without a build is replaced.
    const Case cases[] = {
        {QStringLiteral("100"), QStringLiteral("99"), AppMover::Plan::openInstalled},
        {QStringLiteral("99"), QStringLiteral("100"), AppMover::Plan::replace},
        {QStringLiteral("100"), QStringLiteral("100"), AppMover::Plan::openInstalled},
        {QStringLiteral("1.9"), QStringLiteral("1.10"), AppMover::Plan::replace},
        {std::nullopt, QStringLiteral("100"), AppMover::Plan::replace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installedBuild.value_or(QStringLiteral("none")).toStdString() + " vs " +
                     c.runningBuild.toStdString());
        makeBundle(installed(), c.installedBuild, "old");
        makeBundle(environment.bundlePath, c.runningBuild, "new");
        EXPECT_EQ(AppMover::plan(environment), c.plan);
        QDir(installed()).removeRecursively();
    }
    // An unreadable dictionary is no version.
    makeBundle(installed(), QStringLiteral("500"), "old");
    // The running bundle still has build 100 from the last case. Had 500 been read, the plan would
    // be to open the installed copy, so a replacement shows that the broken file counted as no
    // version.
    writeFile(installed() + QStringLiteral("/Info.json"), "not json");
    EXPECT_EQ(AppMover::plan(environment), AppMover::Plan::replace);
}

TEST_F(AppMoverTest, CopyInstallsTheBundleWithItsDesktopEntryAndOpensIt) {
    AppMover::moveToApplications(environment);

    EXPECT_EQ(readFile(installed() + QStringLiteral("/CorvaneVPN")), "new program");
    EXPECT_TRUE(QFile::permissions(installed() + QStringLiteral("/CorvaneVPN")) & QFile::ExeOwner);
    EXPECT_EQ(readFile(installed() + QStringLiteral("/Resources/palette.json")), "{}");
    // The whole folder is compared, so this also proves that no staging folder was left beside the
    // installed copy.
    EXPECT_EQ(applicationsEntries(), QStringList{QStringLiteral("CorvaneVPN")});
    EXPECT_EQ(installed(), environment.applicationsFolder + QStringLiteral("/CorvaneVPN"));
    // Exactly what the manifest lists.
    EXPECT_EQ(QDir(installed()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Bundle.manifest", "CorvaneVPN", "Info.json", "Resources"}));
    EXPECT_TRUE(QFileInfo::exists(environment.bundlePath)); // the running copy stays where it was

    const QString entry = QString::fromUtf8(
        readFile(environment.dataHome + QStringLiteral("/applications/com.hollin.corvanevpn.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=x-scheme-handler/corvanevpn;")));
    // arg() fills in %1 only; %u is no place marker to QString and stays for the launcher, which
    // puts the opened link there. The newlines at both ends pin the complete line.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=%1/CorvaneVPN %u\n").arg(installed())))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=com.hollin.corvanevpn\n")));
    // The default handler of its links, for GIO and xdg-utils, and its icon in the person's theme.
    EXPECT_EQ(readFile(environment.configHome + QStringLiteral("/mimeapps.list")),
              "[Default Applications]\nx-scheme-handler/corvanevpn=com.hollin.corvanevpn.desktop;\n");
    EXPECT_EQ(readFile(environment.dataHome +
                       QStringLiteral("/icons/hicolor/48x48/apps/com.hollin.corvanevpn.png")),
              "icon");

    // Comparing the whole list also proves that there was exactly one launch.
    EXPECT_EQ(launched, QStringList{installed() + QStringLiteral("/CorvaneVPN")});
    // The installed copy learns where the move came from, to tidy up after it, and which process
    // to wait for before it claims the single-instance name.
    EXPECT_EQ(launchArguments, (QStringList{QStringLiteral("--moved-from"), environment.bundlePath,
                                            QStringLiteral("--predecessor"),
                                            QString::number(QCoreApplication::applicationPid())}));
    EXPECT_EQ(terminations, 1);
}

// A link in the bundle is copied as it reads: a relative one points inside the installed copy, not
// back into the folder the move came from.
TEST_F(AppMoverTest, LinksInTheBundleKeepTheirOwnText) {
    const QString resources = environment.bundlePath + QStringLiteral("/Resources");
    const QString outside = home.filePath(QStringLiteral("shared.json"));
    writeFile(outside, "[]");
    // The link's text is the bare name, resolved against the folder that holds the link, so the
    // same text leads to a different file once the folder is copied.
    ASSERT_TRUE(QFile::link(QStringLiteral("palette.json"), resources + QStringLiteral("/current.json")));
    ASSERT_TRUE(QFile::link(outside, resources + QStringLiteral("/shared.json")));
    // Confirms that the link was stored as relative text. An absolute one would still resolve, but
    // the test would no longer cover the relative case.
    ASSERT_EQ(std::filesystem::read_symlink(
                  QFile::encodeName(resources + QStringLiteral("/current.json")).toStdString()),
              "palette.json");

    AppMover::moveToApplications(environment);

    const QString copied = installed() + QStringLiteral("/Resources/");
    const struct {
        const char* name;
        std::string text;
    } links[] = {{"current.json", "palette.json"}, {"shared.json", QFile::encodeName(outside).toStdString()}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        std::error_code error;
        // Reads the text of the link without following it. The overload with an error code turns a
        // missing link into a failed expectation instead of an exception, so the other link is
        // checked too.
        const std::filesystem::path text = std::filesystem::read_symlink(
            QFile::encodeName(copied + QLatin1String(link.name)).toStdString(), error);
        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(text, link.text);
    }
    // Resolved inside the installed copy, current.json has to end at the palette.json beside it.
    EXPECT_EQ(QFileInfo(copied + QStringLiteral("current.json")).canonicalFilePath(),
              QFileInfo(copied + QStringLiteral("palette.json")).canonicalFilePath());
}

TEST_F(AppMoverTest, ReplaceSwapsInTheNewCopyAndTrashesTheOldOne) {
    // Build 99 is older than the running 100, so the plan is to replace.
    makeBundle(installed(), QStringLiteral("99"), "old program");
    AppMover::moveToApplications(environment);

    EXPECT_EQ(readFile(installed() + QStringLiteral("/CorvaneVPN")), "new program");
    EXPECT_EQ(applicationsEntries(), QStringList{QStringLiteral("CorvaneVPN")});
    ASSERT_EQ(trashedFiles(), QStringList{QStringLiteral("CorvaneVPN")});
    EXPECT_EQ(readFile(environment.dataHome + QStringLiteral("/Trash/files/CorvaneVPN/CorvaneVPN")),
              "old program");
    const QByteArray info =
        readFile(environment.dataHome + QStringLiteral("/Trash/info/CorvaneVPN.trashinfo"));
    // Path records where the old copy stood, which is what a restore from the trash relies on. It
    // is percent-encoded except for its slashes, so a space in a folder name would be written as
    // %20.
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(installed(), "/") + "\n"));
    EXPECT_TRUE(info.contains("DeletionDate="));
    EXPECT_EQ(terminations, 1);
}

TEST_F(AppMoverTest, FailedCopyLeavesTheInstalledCopyAndTrashUntouched) {
    makeBundle(installed(), QStringLiteral("99"), "old program");
    // A socket in the bundle can't be copied, whatever the rights: the copy stops half-way.
    const QByteArray socketPath =
        QFile::encodeName(environment.bundlePath + QStringLiteral("/Resources/z.sock"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array, so a long temporary folder could overflow it. The strict
    // comparison keeps one byte for the terminator, which the zeroed address already holds.
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    // Binding creates the socket's file in the bundle. Closing the descriptor does not remove it,
    // so it is still there when the move reaches it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    try {
        AppMover::moveToApplications(environment);
        // Returns from the test, so the checks below run only after a move that threw.
        FAIL() << "the move succeeded";
    } catch (const AppMover::MoveError& error) {
        EXPECT_EQ(error.kind(), AppMover::MoveError::Kind::copyFailed);
    }
    EXPECT_EQ(readFile(installed() + QStringLiteral("/CorvaneVPN")), "old program");
    // The half-made copy has to be gone as well: a staging folder that stayed would be listed
    // here.
    EXPECT_EQ(applicationsEntries(), QStringList{QStringLiteral("CorvaneVPN")});
    EXPECT_TRUE(trashedFiles().isEmpty());
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(AppMoverTest, ABundleWithoutASoundManifestIsNeverCopied) {
    struct Case {
        const char* name;
        std::optional<QByteArray> manifest;
    };
    // The last three begin with a good entry, so a bad line must stop the move even when something
    // before it could be copied. The manifest called empty holds one line break and no names.
    const Case cases[] = {
        {"no manifest", std::nullopt},
        {"empty", QByteArray("\n")},
        {"a path outside the bundle", QByteArray("CorvaneVPN\n../../.ssh\n")},
        {"an absolute path", QByteArray("CorvaneVPN\n/etc\n")},
        {"a listed file that is missing", QByteArray("CorvaneVPN\nNoSuchFile\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString manifest = environment.bundlePath + QStringLiteral("/Bundle.manifest");
        // The file has to go first, or the case without a manifest would run with the one that
        // SetUp wrote.
        QFile::remove(manifest);
        if (c.manifest)
            writeFile(manifest, *c.manifest);
        try {
            AppMover::moveToApplications(environment);
            // Does not return, unlike FAIL(), so the remaining cases still run.
            ADD_FAILURE() << "the move succeeded";
        } catch (const AppMover::MoveError& error) {
            EXPECT_EQ(error.kind(), AppMover::MoveError::Kind::copyFailed);
        }
        EXPECT_TRUE(applicationsEntries().isEmpty());
        EXPECT_TRUE(launched.isEmpty());
    }
}

TEST_F(AppMoverTest, MoveInTheBackgroundCopiesOnAWorkerAndReportsProgressHere) {
    // Enough files that the copy reports along the way.
    for (int index = 0; index < 40; ++index)
        writeFile(environment.bundlePath + QStringLiteral("/Resources/font%1.ttf").arg(index),
                  QByteArray(4096, 'x'));
    QList<double> reported;
    bool onThisThread = true;
    // The flag stays false after a single call from a wrong thread. The list has no lock of its
    // own and relies on the reports arriving on the application's thread, which is what the flag
    // verifies.
    const AppMover::Progress progress = [&reported, &onThisThread](double fraction) {
        onThisThread = onThisThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        reported.append(fraction);
    };
    test::await(AppMover::moveToApplicationsInBackground(environment, progress), std::chrono::seconds(20));
    QCoreApplication::processEvents(); // the last report is queued behind the end of the copy
    EXPECT_TRUE(onThisThread);
    ASSERT_FALSE(reported.isEmpty());
    // Equal neighbours are allowed; progress just must not go back.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    // More than two reports means at least one came between the first and the last.
    EXPECT_GT(reported.size(), 2);
    EXPECT_EQ(reported.last(), 1.0);
    EXPECT_EQ(readFile(installed() + QStringLiteral("/Resources/font39.ttf")).size(), 4096);
    EXPECT_FALSE(QFileInfo::exists(installed() + QStringLiteral("/corvane-dev-tunnel-extension")));
    EXPECT_EQ(launched, QStringList{installed() + QStringLiteral("/CorvaneVPN")});
    EXPECT_EQ(terminations, 1);

    // A failure on the worker arrives here as the move's own error, and nothing is started.
    launched.clear();
    // Without its manifest the bundle can't be copied, which provides the failure for the second
    // run.
    QFile::remove(environment.bundlePath + QStringLiteral("/Bundle.manifest"));
    // With the installed copy still there, both builds would be 100 and the plan would be to open
    // it. The missing manifest would then never matter and the move would not fail.
    QDir(installed()).removeRecursively();
    EXPECT_EQ(errorOf<AppMover::MoveError>(AppMover::moveToApplicationsInBackground(environment)).kind(),
              AppMover::MoveError::Kind::copyFailed);
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(AppMoverTest, TrashThatRefusesSwapsTheOldCopyBack) {
    makeBundle(installed(), QStringLiteral("99"), "old program");
    // A file where the trash folder should be.
    QDir().mkpath(environment.dataHome);
    // No folder can be made below a plain file, so trashing the old copy fails after the new one
    // has been prepared.
    writeFile(environment.dataHome + QStringLiteral("/Trash"), "");

    try {
        AppMover::moveToApplications(environment);
        FAIL() << "the move succeeded";
    } catch (const AppMover::MoveError& error) {
        EXPECT_EQ(error.kind(), AppMover::MoveError::Kind::trashFailed);
    }
    EXPECT_EQ(readFile(installed() + QStringLiteral("/CorvaneVPN")), "old program");
    // Neither the rejected new copy nor a staging folder may remain beside the restored one.
    EXPECT_EQ(applicationsEntries(), QStringList{QStringLiteral("CorvaneVPN")});
    EXPECT_EQ(terminations, 0);
}

TEST_F(AppMoverTest, NewerInstalledCopyIsOpenedWithoutCopying) {
    // 101 is newer than the running 100, so the bundle must not be copied over it. Opening it
    // still completes the move, and this process ends as it does after a copy.
    makeBundle(installed(), QStringLiteral("101"), "installed program");
    AppMover::moveToApplications(environment);
    EXPECT_EQ(readFile(installed() + QStringLiteral("/CorvaneVPN")), "installed program");
    EXPECT_TRUE(trashedFiles().isEmpty());
    EXPECT_EQ(launched, QStringList{installed() + QStringLiteral("/CorvaneVPN")});
    EXPECT_EQ(terminations, 1);
}

TEST_F(AppMoverTest, OpenFailureKeepsThisProcessRunning) {
    // The copy itself works and only the launch reports failure, so the error comes when the files
    // are already in place.
    launchSucceeds = false;
    try {
        AppMover::moveToApplications(environment);
        FAIL() << "the open succeeded";
    } catch (const AppMover::MoveError& error) {
        EXPECT_EQ(error.kind(), AppMover::MoveError::Kind::openFailed);
    }
    // Ending this process has to wait for a successful launch; otherwise a failed one would leave
    // the person with no running program.
    EXPECT_EQ(terminations, 0);
    // A failed launch does not undo the copy.
    EXPECT_TRUE(QFileInfo::exists(installed() + QStringLiteral("/CorvaneVPN")));
}

// The installed copy, started after a move, beside what moves may have left in ~/Applications.
class AppMoverCleanUpTest : public AppMoverTest {
protected:
    void SetUp() override {
        AppMoverTest::SetUp();
        // Saved before bundlePath is pointed at the installed copy two lines below; from then on
        // the running bundle is the installed one.
        movedFrom = environment.bundlePath;
        makeBundle(installed(), QStringLiteral("100"), "installed program");
        environment.bundlePath = installed();

        // What an interrupted move leaves: its staging folder, named by the same template.
        QTemporaryDir staging(environment.applicationsFolder +
                              QStringLiteral("/.CorvaneVPN.incoming-XXXXXX"));
        ASSERT_TRUE(staging.isValid());
        // Otherwise the folder would be deleted when this local object goes out of scope at the
        // end of SetUp.
        staging.setAutoRemove(false);
        // The six X characters were replaced at random, so the real name has to be read back.
        stagingName = QFileInfo(staging.path()).fileName();
        writeFile(staging.filePath(QStringLiteral("CorvaneVPN")), "half a copy");

        // Look-alikes that no move made.
        const QString apps = environment.applicationsFolder + QLatin1Char('/');
        // Each entry misses the staging folder's pattern in one way: a suffix of three characters
        // instead of six, another program's name, no staging name at all, and further down a plain
        // file and a link whose names do fit.
        ASSERT_TRUE(QDir().mkpath(apps + QStringLiteral(".CorvaneVPN.incoming-abc")));
        ASSERT_TRUE(QDir().mkpath(apps + QStringLiteral(".Other.incoming-abc123")));
        ASSERT_TRUE(QDir().mkpath(apps + QStringLiteral("CorvaneVPN.previous")));
        writeFile(apps + QStringLiteral(".CorvaneVPN.incoming-file01"), "a file");
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("precious"))));
        writeFile(home.filePath(QStringLiteral("precious/keep")), "keep");
        ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("precious")),
                                apps + QStringLiteral(".CorvaneVPN.incoming-link01")));
        // Taken last, so it holds the installed copy, the staging folder and all the look-alikes.
        // Tests compare against it to show what did not change.
        everything = applicationsEntries();
    }
    // The program's own name comes first, as on a real command line. The predecessor argument that
    // a move also passes is left out, and the clean-up works without it.
    QStringList movedFromArguments() const {
        return {QStringLiteral("CorvaneVPN"), QStringLiteral("--moved-from"), movedFrom};
    }

    QString movedFrom;
    QString stagingName;
    QStringList everything;
};

TEST_F(AppMoverCleanUpTest, OnlyTheInstalledCopyAfterAMoveOfTheSameBundleTidiesUp) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool installedCopy;
    };
    // Each case breaks one condition and keeps the others. The flag must match exactly, so the
    // spelling with an equals sign is ignored even though the path follows. The folder named Other
    // is never created, so it holds no bundle to recognise.
    const Case cases[] = {
        {"no move", {QStringLiteral("CorvaneVPN")}, true},
        {"flag without a path", {QStringLiteral("CorvaneVPN"), QStringLiteral("--moved-from")}, true},
        {"flag spelled otherwise",
         {QStringLiteral("CorvaneVPN"), QStringLiteral("--moved-from="), movedFrom},
         true},
        {"another bundle's move",
         {QStringLiteral("CorvaneVPN"), QStringLiteral("--moved-from"),
          home.filePath(QStringLiteral("Other"))},
         true},
        {"a copy outside Applications", movedFromArguments(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment.bundlePath = c.installedCopy ? installed() : movedFrom;
        // The result lists what was moved to the trash, so an empty one must go with an unchanged
        // folder.
        EXPECT_TRUE(AppMover::cleanUpAfterMove(c.arguments, environment).isEmpty());
        EXPECT_EQ(applicationsEntries(), everything);
    }
}

TEST_F(AppMoverCleanUpTest, TrashesTheMovesStagingFolderAndNothingElse) {
    // Names come back without their folder, in the form in which the snapshot holds them.
    EXPECT_EQ(AppMover::cleanUpAfterMove(movedFromArguments(), environment), QStringList{stagingName});

    everything.removeOne(stagingName);
    EXPECT_EQ(applicationsEntries(), everything);
    // Lists hidden entries too, because the staging folder keeps its leading dot in the trash.
    EXPECT_EQ(QDir(environment.dataHome + QStringLiteral("/Trash/files"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{stagingName});
    EXPECT_EQ(readFile(environment.dataHome + QStringLiteral("/Trash/files/") + stagingName +
                       QStringLiteral("/CorvaneVPN")),
              "half a copy");
    // The link is no folder of ours: neither it nor what it points at is touched.
    EXPECT_EQ(readFile(home.filePath(QStringLiteral("precious/keep"))), "keep");
    EXPECT_EQ(readFile(installed() + QStringLiteral("/CorvaneVPN")), "installed program");
    // The folder that the move came from is only compared with the running bundle; its files stay.
    EXPECT_EQ(readFile(movedFrom + QStringLiteral("/CorvaneVPN")), "new program");
}

TEST_F(AppMoverCleanUpTest, ATrashThatRefusesLeavesTheStagingFolderInPlace) {
    // A file where the trash's data folder would be: the trash can't be made.
    writeFile(home.filePath(QStringLiteral("blocked")), "not a folder");
    environment.dataHome = home.filePath(QStringLiteral("blocked"));
    // A refusal gives an empty result and no exception, unlike a move, which throws trashFailed.
    EXPECT_TRUE(AppMover::cleanUpAfterMove(movedFromArguments(), environment).isEmpty());
    EXPECT_EQ(applicationsEntries(), everything);
}

// Quoted only where the launcher would split or expand the path: a plain path stays bare, as openers
// that take the first word literally need it.
TEST(AppMoverDesktopEntry, ExecQuotesOnlyPathsThatTheLauncherWouldSplitOrExpand) {
    // Escaping happens twice inside quotes, first for the quoted argument and then for the entry's
    // string value. So $ becomes \$ and then \\$, a quote ends as \\" and a single backslash as
    // four; the literals here double every backslash once more for C++. A percent sign is doubled
    // even in a bare path, since the launcher would read it as a field code, and a tab is written
    // as \t.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/home/a/Applications/CorvaneVPN/CorvaneVPN", "Exec=/home/a/Applications/CorvaneVPN/CorvaneVPN %u"},
        {"/home/a=b/x-y_z.1/C", "Exec=/home/a=b/x-y_z.1/C %u"},
        {"/home/100%/C", "Exec=/home/100%%/C %u"},
        {"/home/a b/C", "Exec=\"/home/a b/C\" %u"},
        {"/home/o'brien/C", "Exec=\"/home/o'brien/C\" %u"},
        {"/home/~x/(1)/C", "Exec=\"/home/~x/(1)/C\" %u"},
        {"/home/a b/$x/100%/q\"\\/C", "Exec=\"/home/a b/\\\\$x/100%%/q\\\\\"\\\\\\\\/C\" %u"},
        {"/home/a\tb/C", "Exec=\"/home/a\\tb/C\" %u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString entry =
            AppMover::desktopEntry(QString::fromUtf8(c.path), QStringLiteral("com.hollin.corvanevpn"));
        // The line breaks on both sides make this match the complete Exec line, so extra quotes or
        // a missing %u would fail.
        EXPECT_TRUE(entry.contains(QLatin1Char('\n') + QString::fromUtf8(c.exec) + QLatin1Char('\n')))
            << entry.toStdString();
    }
}

} // namespace
