/*
 * Runs the updater against a local HTTP server and a small bundle in a temporary folder, then
 * checks three things: which signals fired, which requests reached the server and what is on disk.
 * Helpers pack a bundle with tar, sign the archive with a key pair made for the test and write a
 * feed that points at it. The fixture hands its public key and delegate to an updater, and a test
 * awaits a check before it awaits the install, because the install works on what the check found.
 * The tests at the end call the address rule, the feed reader and the version order directly.
 */
#include "Updater/AppcastFeed.h"
#include "Updater/UpdateInstaller.h"
#include "Updater/UpdateSignature.h"
#include "Updater/Updater.h"
#include "Updater/UpdaterKeys.h"
#include "Updater/VersionOrder.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"
#include "PacedPeer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

using namespace corvane::platform;
using namespace corvane::platform::updater;
using corvane::test::LocalHTTPServer;
using corvane::test::PacedPeer;
using corvane::test::ScriptedResponse;

namespace {

// A fresh signing key pair for each instance, so a second instance stands for a stranger whose
// signatures the first key does not verify. The member initialisers size both buffers before the
// constructor body lets libsodium write into them through raw pointers.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    KeyPair() {
        // sodium_init returns 0 the first time and 1 when the library is already initialised, so
        // both must pass; only a negative result is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    QByteArray sign(const QByteArray& bytes) const {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The length output may be null because a detached signature has a fixed size, the
        // crypto_sign_BYTES already allocated above. The signature covers the exact bytes given,
        // so the archive must be served unchanged for it to verify.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<unsigned long long>(bytes.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

// Replaces whatever the file held, since WriteOnly truncates. The bytes are flushed when the QFile
// goes out of scope, so they are on disk once this returns. A failed assertion leaves only this
// helper; the calling test is marked failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing or can't be opened reads as empty, so a comparison against expected
// content fails with a message instead of stopping the test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the least that the tests need for a bundle: an Info.json with the build and one program
// file whose bytes tell which version is in place. It may be called again on an existing path, as
// mkpath accepts a folder that is already there and both files are overwritten.
void makeBundle(const QString& path, const QString& build, const QByteArray& program) {
    ASSERT_TRUE(QDir().mkpath(path));
    writeFile(path + QStringLiteral("/Info.json"),
              QJsonDocument(QJsonObject{{QStringLiteral("CFBundleVersion"), build}}).toJson());
    writeFile(path + QStringLiteral("/CorvaneVPN"), program);
}

// A gzip tar holding a bundle of that build at its root.
QByteArray bundleArchive(const QString& build, const QByteArray& program) {
    // Both the unpacked bundle and the archive live in this folder, which is deleted on return;
    // the archive therefore has to be read into memory before the function ends.
    QTemporaryDir folder;
    makeBundle(folder.filePath(QStringLiteral("bundle")), build, program);
    QProcess tar;
    // The -C option together with "." makes tar store the entries relative to the bundle folder,
    // so no "bundle/" folder or temporary path ends up in the archive.
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("-czf"), folder.filePath(QStringLiteral("a.tar.gz")), QStringLiteral("-C"),
               folder.filePath(QStringLiteral("bundle")), QStringLiteral(".")});
    EXPECT_TRUE(tar.waitForFinished(30'000));
    EXPECT_EQ(tar.exitCode(), 0);
    return readFile(folder.filePath(QStringLiteral("a.tar.gz")));
}

// Builds one feed item for each pair, all with the same archive address. The display version is
// "2." followed by the build, so build 101 is announced as 2.101, which is the text the tests
// expect in signals. An empty list gives a well-formed feed with nothing to offer.
QByteArray feedXml(const QList<QPair<QString, QByteArray>>& buildsAndSignatures, const QString& archiveURL) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:corvane=\"" +
                     feedNamespace.toUtf8() + "\"><channel><title>CorvaneVPN</title>";
    for (const auto& [build, signature] : buildsAndSignatures) {
        xml += "<item><title>Version " + build.toUtf8() + "</title><corvane:version>" + build.toUtf8() +
               "</corvane:version><corvane:shortVersionString>2." + build.toUtf8() +
               "</corvane:shortVersionString><enclosure url=\"" + archiveURL.toUtf8() +
               "\" type=\"application/gzip\"";
        // A null signature leaves the attribute out altogether, while a wrong one such as "short"
        // is still written. That lets a test tell an unsigned item from one whose signature has
        // the wrong length.
        if (!signature.isNull())
            xml += " corvane:edSignature=\"" + signature.toBase64() + "\"";
        xml += "/></item>";
    }
    return xml + "</channel></rss>";
}

// The files in the folder this process holds open, as paths that reach them even without a name.
QStringList openFilesIn(const QString& folder) {
    QStringList found;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // The entries are symbolic links to whatever each descriptor has open. QDir::System is needed
    // because the link of an unnamed or deleted file points at a path that does not exist, and
    // such an entry would otherwise be left out.
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::System | QDir::Files)) {
        // The slash keeps a sibling folder from matching: for /tmp/a, a file in /tmp/ab is not
        // taken. The entry's own /proc path is returned, not the link's target, because only that
        // path still leads to a file without a name.
        if (descriptor.symLinkTarget().startsWith(folder + QLatin1Char('/')))
            found.append(descriptor.filePath());
    }
    return found;
}

// The process's temporary folder, while it lives: a folder of its own.
class TemporaryFolder {
public:
    // The member folder is created before the body runs, so it is made under the old TMPDIR. From
    // then on, temporary files that this process creates through TMPDIR land in it until the
    // destructor puts the old value back.
    TemporaryFolder() : m_previous(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }
    ~TemporaryFolder() {
        // An unset variable and an empty one both read as empty here, and both end up unset. The
        // restore runs before the members are destroyed, so TMPDIR no longer names the folder when
        // it is removed.
        if (m_previous.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previous);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

// Notes what the updater reports, so that tests can compare it afterwards. With feed left empty
// the updater falls back to the address in the bundle's info; a test sets it to send the check
// elsewhere.
struct RecordingDelegate : UpdaterDelegate {
    std::optional<QString> feed;
    QStringList found;
    int notFound = 0;
    std::optional<QString> feedURLString() override { return feed; }
    void didFindValidUpdate(const UpdateItem& item) override { found.append(item.displayVersion); }
    void didNotFindUpdate() override { ++notFound; }
};

// Gives each test its own folder, server, keys and delegate, with build 100 installed as "running
// program". The updater belongs to the test body and is therefore gone before the fixture members
// that it points to.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        bundlePath = folder.filePath(QStringLiteral("CorvaneVPN"));
        makeBundle(bundlePath, QStringLiteral("100"), "running program");
    }

    // Starts an updater for build 100 whose feed is on the local server. The info is passed in
    // directly, so the Info.json on disk is not what tells this updater its build. The result is
    // null when the public key can't be used.
    std::unique_ptr<Updater> startUpdater(const QString& publicKey, ArchivePace pace = {}) {
        const QJsonObject info{
            {QStringLiteral("CFBundleVersion"), QStringLiteral("100")},
            {feedURLKey, server.baseUrl().toString() + QStringLiteral("/linux/appcast.xml")},
            {publicKeyKey, publicKey},
        };
        UpdaterSettings settings;
        settings.bundle = Bundle(info, {}, bundlePath);
        // Recording the path instead of starting a program keeps the test process alone and lets a
        // test check that a relaunch was asked for, and for which bundle.
        settings.relaunch = [this](const QString& path) { relaunched.append(path); };
        settings.archivePace = pace;
        return Updater::start(std::move(settings), &delegate);
    }
    std::unique_ptr<Updater> startUpdater() {
        return startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
    }
    // Sets the feed and the archive for 2.101 together. The loops below call it again to change
    // what the same addresses answer; an archive for another version needs its own route.
    void serve(const QByteArray& feed, const QByteArray& archive) {
        server.on("GET", QStringLiteral("/linux/appcast.xml"), ScriptedResponse{200, {}, feed});
        server.on("GET", QStringLiteral("/linux/CorvaneVPN-2.101.tar.gz"),
                  ScriptedResponse{200, {}, archive});
    }
    QString archiveURL() const {
        return server.baseUrl().toString() + QStringLiteral("/linux/CorvaneVPN-2.101.tar.gz");
    }

    QTemporaryDir folder;
    QString bundlePath;
    LocalHTTPServer server;
    KeyPair keys;
    RecordingDelegate delegate;
    QStringList relaunched;
};

TEST_F(UpdaterTest, AFoundUpdateIsInstalledOnlyOnceThePersonAgrees) {
    const QByteArray archive = bundleArchive(QStringLiteral("101"), "updated program");
    serve(feedXml({{QStringLiteral("101"), keys.sign(archive)}}, archiveURL()), archive);
    auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
    ASSERT_TRUE(updater);
    EXPECT_TRUE(updater->canCheckForUpdates());
    QSignalSpy found(updater.get(), &Updater::updateFound);
    QSignalSpy failures(updater.get(), &Updater::updateFailed);
    QSignalSpy installed(updater.get(), &Updater::updateInstalled);

    // The argument true marks a check that the person started; background checks pass false. The
    // spies are created before this call because a QSignalSpy records only what is emitted after
    // it exists.
    corvane::test::await(updater->runCheck(true));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().first().toString(), QStringLiteral("2.101"));
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/linux/CorvaneVPN-2.101.tar.gz")).isEmpty())
        << "nothing is downloaded before the person agrees";
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "running program");

    corvane::test::await(updater->runInstall());
    EXPECT_EQ(delegate.found, QStringList{QStringLiteral("2.101")});
    EXPECT_TRUE(failures.isEmpty());
    ASSERT_EQ(installed.size(), 1);
    EXPECT_EQ(installed.first().first().toString(), QStringLiteral("2.101"));
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "updated program");
    // The bundle is replaced where it stands, so the path to relaunch is the one the program was
    // started from, and it is passed on once.
    EXPECT_EQ(relaunched, QStringList{bundlePath});
    // Nothing is left beside the bundle.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("CorvaneVPN")});
}

TEST_F(UpdaterTest, ACheckThePersonStartedAlwaysAnswers) {
    const QByteArray archive = bundleArchive(QStringLiteral("101"), "updated program");
    const struct {
        const char* name;
        ScriptedResponse feed;
        const char* answer;
        QString failure;
    } cases[] = {
        {"a newer build",
         ScriptedResponse{200, {}, feedXml({{QStringLiteral("101"), keys.sign(archive)}}, archiveURL())},
         "found",
         {}},
        {"nothing newer",
         ScriptedResponse{200, {}, feedXml({{QStringLiteral("100"), keys.sign(archive)}}, archiveURL())},
         "up to date",
         {}},
        {"no feed", ScriptedResponse{500, {}, "down"}, "failed", Updater::checkFailedText()},
        {"not a feed", ScriptedResponse{200, {}, "<html>"}, "failed", Updater::checkFailedText()},
    };
    // Each case gets a new updater and new spies, so a signal from one case can't count for the
    // next. The archive itself is not served, since a check needs only the feed.
    for (const auto& c : cases) {
        server.on("GET", QStringLiteral("/linux/appcast.xml"), c.feed);
        auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
        QSignalSpy found(updater.get(), &Updater::updateFound);
        QSignalSpy upToDate(updater.get(), &Updater::upToDate);
        QSignalSpy failures(updater.get(), &Updater::updateFailed);

        corvane::test::await(updater->runCheck(true));

        const QString answer = !found.isEmpty()      ? QStringLiteral("found")
                               : !upToDate.isEmpty() ? QStringLiteral("up to date")
                               : !failures.isEmpty() ? QStringLiteral("failed")
                                                     : QStringLiteral("none");
        EXPECT_EQ(answer, QString::fromLatin1(c.answer)) << c.name;
        // The chain above names only the first signal it finds; this sum also catches a check that
        // gives two answers, such as a failure followed by "up to date".
        EXPECT_EQ(found.size() + upToDate.size() + failures.size(), 1) << c.name;
        if (!failures.isEmpty()) {
            EXPECT_EQ(failures.first().first().toString(), c.failure) << c.name;
        }
    }
}

// A background check is under way when the person asks: it answers them, and no second one runs.
TEST_F(UpdaterTest, APersonsCheckDuringABackgroundCheckIsAnsweredByIt) {
    serve(feedXml({}, archiveURL()), {});
    auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
    QSignalSpy upToDate(updater.get(), &Updater::upToDate);
    // The coroutine runs until its first suspension before the call returns, so the updater is
    // already busy here while the feed request waits for the event loop. The person's check on the
    // next lines therefore falls inside the background one.
    QCoro::Task<> background = updater->runCheck(false);
    ASSERT_TRUE(updater->isBusy());
    updater->checkForUpdates();
    corvane::test::await(std::move(background));
    EXPECT_EQ(upToDate.size(), 1);
    EXPECT_EQ(server.requests("GET", QStringLiteral("/linux/appcast.xml")).size(), 1);
}

TEST_F(UpdaterTest, BackgroundCheckOnlyReportsWhatItFound) {
    // The archive is signed, newer and ready on the server, so the missing request below shows
    // that a background check leaves the download alone, not that there was nothing to fetch.
    const QByteArray archive = bundleArchive(QStringLiteral("101"), "updated program");
    serve(feedXml({{QStringLiteral("101"), keys.sign(archive)}}, archiveURL()), archive);
    auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
    corvane::test::await(updater->runCheck(false));
    EXPECT_EQ(delegate.found, QStringList{QStringLiteral("2.101")});
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/linux/CorvaneVPN-2.101.tar.gz")).isEmpty());
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "running program");
}

// The person is shown one version; a later check, in the background or still under way when they
// agree, finds another. What installs is what they were shown, once the running check has ended.
TEST_F(UpdaterTest, InstallTakesTheOfferedVersionOnceARunningCheckEnds) {
    const QByteArray shown = bundleArchive(QStringLiteral("101"), "program 101");
    const QByteArray later = bundleArchive(QStringLiteral("102"), "program 102");
    const QString laterURL = server.baseUrl().toString() + QStringLiteral("/linux/CorvaneVPN-2.102.tar.gz");
    serve(feedXml({{QStringLiteral("101"), keys.sign(shown)}}, archiveURL()), shown);
    server.on("GET", QStringLiteral("/linux/CorvaneVPN-2.102.tar.gz"), ScriptedResponse{200, {}, later});
    auto updater = startUpdater();
    QSignalSpy found(updater.get(), &Updater::updateFound);
    QSignalSpy installed(updater.get(), &Updater::updateInstalled);
    QSignalSpy failures(updater.get(), &Updater::updateFailed);
    corvane::test::await(updater->runCheck(true));
    ASSERT_EQ(found.size(), 1);

    // The feed now offers 102 and answers after 200 ms. The delay keeps the background check
    // running long enough for the install to be requested in the middle of it.
    server.on("GET", QStringLiteral("/linux/appcast.xml"),
              ScriptedResponse{200,
                               {},
                               feedXml({{QStringLiteral("102"), keys.sign(later)}}, laterURL),
                               std::chrono::milliseconds(200)});
    QCoro::Task<> background = updater->runCheck(false);
    ASSERT_TRUE(updater->isBusy());
    updater->installFoundUpdate();
    corvane::test::await(std::move(background));
    // The finished check has replaced the found update with 2.102, yet the install must still use
    // the 2.101 that was on offer when the person agreed. That is why the two versions are checked
    // separately.
    ASSERT_TRUE(updater->foundUpdate());
    EXPECT_EQ(updater->foundUpdate()->displayVersion, QStringLiteral("2.102"));

    // installFoundUpdate gives no task to await, so the signal is the only sign of the end. It may
    // have fired during the await above, and wait() sees only later signals, hence the size is
    // tested first.
    ASSERT_TRUE(installed.size() == 1 || installed.wait(20'000)) << "nothing installed";
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(installed.first().first().toString(), QStringLiteral("2.101"));
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "program 101");
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/linux/CorvaneVPN-2.102.tar.gz")).isEmpty());
}

// The archive's download has no deadline for the whole: a steady one installs however long it takes
// (here a second or so, against a pace judged over windows of a fraction of that), one that keeps
// coming too slowly fails within a few windows, and one that stops fails after the idle time.
TEST_F(UpdaterTest, TheArchiveMayTakeLongButMustKeepItsPace) {
    QByteArray program(96 * 1024, '\0');
    // Random bytes hardly compress, so the archive stays near 96 KiB and the timings below hold.
    // Zeros would shrink to almost nothing and arrive in a single chunk.
    randombytes_buf(program.data(), size_t(program.size()));
    const QByteArray archive = bundleArchive(QStringLiteral("101"), program);
    // A silence of 2 seconds is too long, and each window of 300 ms must bring at least 4 KiB.
    const ArchivePace pace{std::chrono::seconds(2), 4 * 1024, std::chrono::milliseconds(300)};
    const struct {
        const char* name;
        qint64 chunk;
        std::chrono::milliseconds interval;
        qint64 holdAfter;
        // Steady: about 12 chunks of 8 KiB at 80 ms take about a second, with some 24 KiB in each
        // window. Trickle: 200 bytes every 40 ms make about 1.5 KiB in a window, under the 4 KiB
        // asked for, though data never pauses for 2 seconds. Stalled: 16 KiB come at a good rate
        // and then nothing. A hold of -1 means the peer sends everything.
        bool installs;
    } cases[] = {
        {"steady", 8 * 1024, std::chrono::milliseconds(80), -1, true},
        {"a trickle", 200, std::chrono::milliseconds(40), -1, false},
        {"stalled", 8 * 1024, std::chrono::milliseconds(40), 16 * 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PacedPeer peer(archive, c.chunk, c.interval);
        peer.holdAfter(c.holdAfter);
        // The feed comes from the fixture's server but the archive from the paced peer, so the
        // archive given to serve is empty. The signature is still made over the real archive,
        // which the steady case needs to pass.
        serve(feedXml({{QStringLiteral("101"), keys.sign(archive)}},
                      peer.url(QStringLiteral("/CorvaneVPN-2.101.tar.gz")).toString()),
              {});
        // The steady case leaves the new program installed. Writing build 100 again gives every
        // case the same start, and the failing ones rely on it when they look for "running
        // program".
        makeBundle(bundlePath, QStringLiteral("100"), "running program");
        auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()), pace);
        QSignalSpy installed(updater.get(), &Updater::updateInstalled);
        QSignalSpy failures(updater.get(), &Updater::updateFailed);
        corvane::test::await(updater->runCheck(true));
        corvane::test::await(updater->runInstall(), std::chrono::seconds(30));
        if (c.installs) {
            EXPECT_TRUE(failures.isEmpty());
            EXPECT_EQ(installed.size(), 1);
            EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), program);
        } else {
            ASSERT_EQ(failures.size(), 1);
            EXPECT_EQ(failures.first().first().toString(), Updater::downloadFailedText());
            // The download was given up part way. Without a pace limit the trickle would have gone
            // on for about 20 seconds and then completed.
            EXPECT_LT(peer.written(), archive.size());
            EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "running program");
        }
    }
}

// Half-way through, the archive's first half is in a file only this user can read, not in memory;
// the file goes once the update is installed.
TEST_F(UpdaterTest, TheArchiveGoesToAPrivateFileAsItArrives) {
    QByteArray program(64 * 1024, '\0');
    randombytes_buf(program.data(), size_t(program.size()));
    const QByteArray archive = bundleArchive(QStringLiteral("101"), program);
    PacedPeer peer(archive, 8 * 1024, std::chrono::milliseconds(20));
    const qint64 half = archive.size() / 2;
    peer.holdAfter(half);
    serve(feedXml({{QStringLiteral("101"), keys.sign(archive)}},
                  peer.url(QStringLiteral("/CorvaneVPN-2.101.tar.gz")).toString()),
          {});
    // TMPDIR has to change before the download creates its file. Nothing else is meant to be open
    // in this folder, which is what lets the test expect exactly one file below.
    const TemporaryFolder temporary;
    auto updater = startUpdater();
    QSignalSpy installed(updater.get(), &Updater::updateInstalled);
    corvane::test::await(updater->runCheck(true));

    QSignalSpy holding(&peer, &PacedPeer::holding);
    // The task is kept, not awaited, so the install stays suspended in the middle of the download
    // while the test looks at the file. The spy on the line above must exist first, or the holding
    // signal could be missed.
    QCoro::Task<> installing = updater->runInstall();
    ASSERT_TRUE(holding.wait(10'000));
    // The file may have no name yet (the system's unnamed temporary files): it is found among the
    // files this process holds open.
    const QStringList files = openFilesIn(temporary.path());
    // An archive collected in memory would give no file here.
    ASSERT_EQ(files.size(), 1);
    // Most of what came is on disk already; the file's own write buffer may hold the rest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(files.first()).size() >= half - 16 * 1024; }, 10'000))
        << QFileInfo(files.first()).size() << " of " << half;
    EXPECT_LE(QFileInfo(files.first()).size(), half);
    // Masks out the owner's bits and requires the remaining ones to be empty: no read, write or
    // execute for group or others. Checking while the download is held shows that the file is
    // private from early on, not just at the end.
    EXPECT_EQ(QFileInfo(files.first()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther |
                   QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());

    peer.release();
    corvane::test::await(std::move(installing), std::chrono::seconds(30));
    EXPECT_EQ(installed.size(), 1);
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), program);
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

TEST_F(UpdaterTest, TamperedOrForeignSignedArchiveIsNeverInstalled) {
    const QByteArray archive = bundleArchive(QStringLiteral("101"), "updated program");
    QByteArray tampered = archive;
    // Flipping the lowest bit of the middle byte always changes the archive and keeps its length,
    // so only the signature can reveal the difference.
    tampered[tampered.size() / 2] = static_cast<char>(tampered[tampered.size() / 2] ^ 0x01);
    const KeyPair stranger;
    const QList<QPair<QByteArray, QByteArray>> cases = {
        {tampered, keys.sign(archive)},    // the archive changed after signing
        {archive, stranger.sign(archive)}, // signed, but not by our key
    };
    for (const auto& [served, signature] : cases) {
        serve(feedXml({{QStringLiteral("101"), signature}}, archiveURL()), served);
        auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
        QSignalSpy failures(updater.get(), &Updater::updateFailed);
        QSignalSpy installed(updater.get(), &Updater::updateInstalled);
        corvane::test::await(updater->runCheck(true));
        corvane::test::await(updater->runInstall());
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures.first().first().toString(), Updater::signatureFailedText());
        EXPECT_TRUE(installed.isEmpty());
        EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "running program");
        EXPECT_TRUE(relaunched.isEmpty());
    }
}

TEST_F(UpdaterTest, UnsignedItemsAreNoUpdate) {
    const QByteArray archive = bundleArchive(QStringLiteral("101"), "updated program");
    // Both builds are newer than 100, so only their signatures can rule them out: 101 has none,
    // and the one for 102 is 5 bytes long where a real one has 64.
    serve(feedXml({{QStringLiteral("101"), QByteArray()}, {QStringLiteral("102"), QByteArray("short")}},
                  archiveURL()),
          archive);
    auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
    corvane::test::await(updater->runCheck(true));
    // With nothing found, an install does nothing: it requests no archive, and the delegate's
    // count stays at the single report from the check.
    corvane::test::await(updater->runInstall());
    EXPECT_TRUE(delegate.found.isEmpty());
    EXPECT_EQ(delegate.notFound, 1);
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/linux/CorvaneVPN-2.101.tar.gz")).isEmpty());
}

TEST_F(UpdaterTest, ArchiveOfAnotherBuildIsRefusedAndLeavesNothingBehind) {
    // The feed promises 101 and the signature is valid for these bytes, but the bundle inside says
    // 99. The download and the signature check therefore succeed, and the refusal comes from the
    // install step, as the expected text shows.
    const QByteArray archive = bundleArchive(QStringLiteral("99"), "older program");
    serve(feedXml({{QStringLiteral("101"), keys.sign(archive)}}, archiveURL()), archive);
    auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
    QSignalSpy failures(updater.get(), &Updater::updateFailed);
    corvane::test::await(updater->runCheck(true));
    corvane::test::await(updater->runInstall());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().first().toString(), Updater::installFailedText());
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "running program");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("CorvaneVPN")});
}

// The unpacking must not hold the GUI thread: the call returns while tar still runs, and the bundle
// changes only once the event loop has carried the install to its end.
TEST_F(UpdaterTest, InstallUnpacksWhileTheEventLoopRuns) {
    const QString archivePath = folder.filePath(QStringLiteral("update.tar.gz"));
    writeFile(archivePath, bundleArchive(QStringLiteral("101"), "new program"));
    QCoro::Task<> installing = installUpdate(archivePath, bundlePath, QStringLiteral("101"));
    // No event has been processed since the call, so this fails if the install did its work before
    // returning.
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "running program");
    corvane::test::await(std::move(installing));
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "new program");

    writeFile(archivePath, "not an archive");
    QCoro::Task<> broken = installUpdate(archivePath, bundlePath, QStringLiteral("102"));
    // The call itself does not throw; the error is kept in the task and thrown when it is awaited.
    // The bundle keeps the program from the install before.
    EXPECT_THROW(corvane::test::await(std::move(broken)), UpdateInstallError);
    EXPECT_EQ(readFile(bundlePath + QStringLiteral("/CorvaneVPN")), "new program");
}

TEST_F(UpdaterTest, DelegatesFeedIsAskedFirst) {
    server.on("GET", QStringLiteral("/beta/appcast.xml"),
              ScriptedResponse{200, {}, feedXml({}, archiveURL())});
    delegate.feed = server.baseUrl().toString() + QStringLiteral("/beta/appcast.xml");
    auto updater = startUpdater(QString::fromLatin1(keys.publicKey.toBase64()));
    corvane::test::await(updater->runCheck(false));
    EXPECT_EQ(server.requests("GET", QStringLiteral("/beta/appcast.xml")).size(), 1);
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/linux/appcast.xml")).isEmpty());
    EXPECT_EQ(delegate.notFound, 1);
}

TEST_F(UpdaterTest, NoUsablePublicKeyMeansNoUpdater) {
    for (const QString& key :
         {QString(), QStringLiteral("   "), QStringLiteral("c2hvcnQ="), QStringLiteral("not base64!")})
        EXPECT_FALSE(startUpdater(key)) << key.toStdString();
}

TEST(UpdateURLs, OnlyHttpsOrLoopbackCarriesUpdates) {
    EXPECT_TRUE(isAllowedUpdateURL(QUrl(QStringLiteral("https://updates.example.com/a.xml"))));
    EXPECT_TRUE(isAllowedUpdateURL(QUrl(QStringLiteral("http://127.0.0.1:8080/a.xml"))));
    EXPECT_TRUE(isAllowedUpdateURL(QUrl(QStringLiteral("http://[::1]/a.xml"))));
    EXPECT_FALSE(isAllowedUpdateURL(QUrl(QStringLiteral("http://updates.example.com/a.xml"))));
    // The whole host has to match; one that merely begins with the loopback address is refused.
    // Plain http is accepted for loopback only, and a local file is refused as well.
    EXPECT_FALSE(isAllowedUpdateURL(QUrl(QStringLiteral("http://127.0.0.1.example.com/a.xml"))));
    EXPECT_FALSE(isAllowedUpdateURL(QUrl(QStringLiteral("file:///tmp/a.xml"))));
}

TEST(AppcastFeed, ReadsItemsAndPicksTheNewestSignedBuild) {
    // Only the length matters here: reading a feed and choosing from it involve no key, so any 64
    // bytes pass as a signature. Verification takes place once the archive has been downloaded.
    const QByteArray signature(64, 'x');
    const auto feed = AppcastFeed::fromXml(feedXml({{QStringLiteral("9"), signature},
                                                    {QStringLiteral("12"), signature},
                                                    {QStringLiteral("10"), signature},
                                                    {QStringLiteral("13"), QByteArray()}},
                                                   QStringLiteral("https://u.example.com/a.tar.gz")));
    ASSERT_TRUE(feed);
    // The unsigned 13 is still read as an item; it is left out only when an update is chosen.
    ASSERT_EQ(feed->items.size(), 4);
    EXPECT_EQ(feed->items[0].archiveURL, QUrl(QStringLiteral("https://u.example.com/a.tar.gz")));
    // Signed builds are 9, 12 and 10, so 12 wins whatever its place in the list. Compared as text,
    // "9" would come last and nothing would be newer. An equal build is no update, which is why
    // asking from 12 gives nothing.
    EXPECT_EQ(feed->bestUpdate(QStringLiteral("9"))->version, QStringLiteral("12"));
    EXPECT_FALSE(feed->bestUpdate(QStringLiteral("12")));
    EXPECT_FALSE(feed->bestUpdate(QStringLiteral("13")));
}

TEST(AppcastFeed, MalformedFeedsReadAsNothing) {
    // In order: empty input, elements that are never closed, a different root element, and a
    // second element after the root.
    for (const QByteArray& xml : {QByteArray(), QByteArray("<rss><channel><item>"), QByteArray("<feed/>"),
                                  QByteArray("<rss></rss><extra/>")}) {
        SCOPED_TRACE(xml.toStdString());
        EXPECT_FALSE(AppcastFeed::fromXml(xml));
    }
    // Items without a build or an absolute address are left out.
    const auto feed =
        AppcastFeed::fromXml("<rss xmlns:c=\"" + feedNamespace.toUtf8() +
                             "\"><channel><item><enclosure url=\"https://a/b\"/></item>"
                             "<item><c:version>3</c:version><enclosure url=\"b.tar.gz\"/></item>"
                             "</channel></rss>");
    // A sound feed whose items are all dropped is still a feed with an empty list. The difference
    // matters to a check: this one means up to date, an unreadable one means the check failed.
    ASSERT_TRUE(feed);
    EXPECT_TRUE(feed->items.isEmpty());
}

TEST(VersionOrder, DigitRunsCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Number runs compare as numbers, so 1.10 comes after 1.9 and 007 equals 7. When one version
    // is the start of the other, the shorter comes first, as with 1.0 and 1.0.1, and an empty
    // version comes before any number.
    const Case cases[] = {{"1.9", "1.10", -1}, {"1.10", "1.9", 1}, {"12", "12", 0},
                          {"9", "10", -1},     {"100", "99", 1},   {"1.0", "1.0.1", -1},
                          {"007", "7", 0},     {"1a", "1b", -1},   {"", "1", -1}};
    for (const Case& c : cases) {
        const int result = compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, because only its sign counts: a result of 5 gives 1 -
        // 0 = 1, and -3 gives 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

} // namespace
