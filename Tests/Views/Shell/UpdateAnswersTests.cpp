// "Check for Updates" ends in an answer the person sees; an update installs only once they agree,
// and one whose signature is refused is reported, never installed.

#include "Views/Shell/UpdateAnswers.h"

#include "Kit/Sheet/Confirm.h"
#include "Preferences/Preferences.h"
#include "Shell/AppUpdater.h"

#include "Defaults/Defaults.h"
#include "Updater/AppcastFeed.h"

#include "Gallery.h"
#include "LocalHTTPServer.h"
#include "ViewTestSupport.h"
#include "WaitUntil.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QTimer>

namespace corvane {
namespace {

using test::ScriptedResponse;

// Drives an updater against a local server and reads the answer sheets that UpdateAnswers puts on
// screen. Each test serves a feed or an error, calls checkForUpdates() and waits for a sheet by
// its title; clicks on the sheet then decide whether the archive is requested. The server's
// request list and the recorded relaunches prove what did not happen. The preferences live in a
// suite of their own, emptied before each test.
const QString kSuite = QStringLiteral("group.test.update-answers");
// A key whose owner signed nothing served here.
const QString kKey = QString::fromLatin1(QByteArray(32, '\x07').toBase64());

class UpdateAnswersTest : public test::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Without this, values stored by an earlier test or run would still be in the suite when
        // the preferences are built.
        platform::Defaults::removePersistentDomain(kSuite);
        preferences = std::make_unique<Preferences>(platform::Defaults::suite(kSuite), ServerScope());
        // The installed copy is build 100, shown as 3.100. A served build of 101 is therefore
        // newer, and the messages quote the short version.
        const QJsonObject info{{QStringLiteral("CFBundleVersion"), QStringLiteral("100")},
                               {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.100")},
                               {QStringLiteral("CorvaneVPNUpdateFeedURL"),
                                server.baseUrl().toString() + QStringLiteral("/appcast.xml")},
                               {QStringLiteral("CorvaneVPNUpdatePublicKey"), kKey}};
        platform::updater::UpdaterSettings settings;
        settings.bundle = platform::Bundle(info, {}, QStringLiteral("/nonexistent/CorvaneVPN"));
        // Records the path in place of restarting, which would otherwise end the test's own
        // process.
        settings.relaunch = [this](const QString& path) { relaunched.append(path); };
        updater = std::make_unique<AppUpdater>(*preferences, std::move(settings));
        answers = std::make_unique<UpdateAnswers>(*updater);
    }
    void TearDown() override {
        // The answers hold on to the updater, so they go first; both go while the server and the
        // relaunch list still exist.
        answers.reset();
        updater.reset();
        ViewTest::TearDown();
    }

    // An empty build gives a channel without items, which means nothing to offer. Build 101 gives
    // one item with version 101, short version 3.101, an archive at /a.tar.gz and a filler
    // signature that does not come from the key above.
    void serveFeed(const QString& build) {
        QByteArray xml = "<rss xmlns:c=\"" + platform::updater::feedNamespace.toUtf8() + "\"><channel>";
        if (!build.isEmpty())
            xml += "<item><c:version>" + build.toUtf8() + "</c:version><c:shortVersionString>3." +
                   build.toUtf8() + "</c:shortVersionString><enclosure url=\"" +
                   server.baseUrl().toString().toUtf8() + "/a.tar.gz\" c:edSignature=\"" +
                   QByteArray(64, 'x').toBase64() + "\"/></item>";
        server.on("GET", QStringLiteral("/appcast.xml"), ScriptedResponse{200, {}, xml + "</channel></rss>"});
    }

    // Waits for an answer with this title on screen.
    ConfirmSheet* answerTitled(const QString& title) {
        // The condition is tried again at the timer's ticks, every 10 ms, so the wait needs no
        // signal from the answers themselves.
        QTimer tick;
        tick.start(10);
        const bool shown = test::waitUntil(&tick, &QTimer::timeout, [&] {
            return answers->current() && answers->current()->isVisible() &&
                   answers->current()->confirmation().title == title;
        });
        // On a timeout the message also names the title that was showing, which tells a wrong
        // answer from a missing one.
        EXPECT_TRUE(shown) << "no answer titled " << title.toStdString()
                           << (answers->current()
                                   ? ", showing " + answers->current()->confirmation().title.toStdString()
                                   : "");
        // Null after a timeout, so callers assert on the result before they use it.
        return shown ? answers->current() : nullptr;
    }

    test::LocalHTTPServer server;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppUpdater> updater;
    std::unique_ptr<UpdateAnswers> answers;
    QStringList relaunched;
};

TEST_F(UpdateAnswersTest, NothingNewerSaysSo) {
    serveFeed(QString());
    updater->checkForUpdates();
    ConfirmSheet* box = answerTitled(QStringLiteral("You're up to date"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->confirmation().message, QStringLiteral("CorvaneVPN 3.100 is the newest version."));
}

TEST_F(UpdateAnswersTest, AFailedCheckGivesItsReason) {
    // The title expected here is the same one a refused signature gets; only the message tells the
    // two apart.
    server.on("GET", QStringLiteral("/appcast.xml"), ScriptedResponse{503, {}, "down"});
    updater->checkForUpdates();
    ConfirmSheet* box = answerTitled(QStringLiteral("Couldn't update CorvaneVPN"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->confirmation().message,
              QStringLiteral("Couldn't check for updates. Check your connection and try again."));
}

TEST_F(UpdateAnswersTest, AFoundUpdateAsksFirstAndARefusedSignatureIsReportedNotInstalled) {
    serveFeed(QStringLiteral("101"));
    // The archive can be downloaded without trouble, so what stops the installation is the
    // signature.
    server.on("GET", QStringLiteral("/a.tar.gz"), ScriptedResponse{200, {}, "an archive nobody signed"});
    updater->checkForUpdates();
    ConfirmSheet* found = answerTitled(QStringLiteral("A new version of CorvaneVPN is available"));
    ASSERT_TRUE(found);
    EXPECT_EQ(
        found->confirmation().message,
        QStringLiteral(
            "CorvaneVPN 3.101 is available; you have 3.100. CorvaneVPN restarts to finish the update."));
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/a.tar.gz")).isEmpty())
        << "nothing before the person agrees";

    EXPECT_TRUE(found->isWindow());
    EXPECT_EQ(found->windowTitle(), QStringLiteral("A new version of CorvaneVPN is available"));
    test::galleryShot(QStringLiteral("update-answer-found"), found, QSize(UpdateAnswers::kWidth, 200));
    // Shown again after the picture, so that the button clicked next sits in a visible window.
    found->show();

    // "Not Now" installs nothing and closes the answer.
    QPointer<ConfirmSheet> refused = found;
    test::click(test::find<QAbstractButton>(found, QStringLiteral("notNow")));
    // The pointer turns null if closing deletes the sheet, so a deleted sheet and a hidden one
    // both count as closed.
    EXPECT_TRUE(!refused || !refused->isVisible());
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/a.tar.gz")).isEmpty());

    // Declining does not silence the offer: the same build is offered again at the next check.
    updater->checkForUpdates();
    found = answerTitled(QStringLiteral("A new version of CorvaneVPN is available"));
    ASSERT_TRUE(found);
    test::click(test::find<QAbstractButton>(found, QStringLiteral("installUpdate")));
    ConfirmSheet* failed = answerTitled(QStringLiteral("Couldn't update CorvaneVPN"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->confirmation().message,
              QStringLiteral("The update is not signed by CorvaneVPN and was not installed."));
    // One request in all: none before or after "Not Now", and one once the person agreed. The
    // refusal comes after the download, and nothing was relaunched.
    EXPECT_EQ(server.requests("GET", QStringLiteral("/a.tar.gz")).size(), 1);
    EXPECT_TRUE(relaunched.isEmpty());
}

} // namespace
} // namespace corvane
