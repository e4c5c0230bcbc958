/*
 * Follows a crash from the signal to the server: the dying process leaves a note on disk, and a
 * later start reads it, takes out personal paths and names, posts it as JSON and deletes it once
 * the endpoint accepts it. One test runs this same binary as a child that really crashes and sends
 * from the parent; another writes its notes by hand. The fixture gives each test its own folder
 * and local server and closes the reporter afterwards, because its state belongs to the whole
 * process. The scrubbing and parsing tests call their functions directly.
 */
#include "CrashReporter/CrashReporter.h"
#include "CrashReporter/CrashScrub.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"
#include "TestPeer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using namespace corvane::platform::crash;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;

namespace {

// Carries the folder from the parent test to the crashing child; both sides use this constant.
const char* const kChildFolderVariable = "CORVANE_CRASH_CHILD_FOLDER";

// Run only as the child of CrashReporter.CrashNoteSurvivesARealCrash: starts the reporter on the
// folder it is given and crashes for real.
TEST(CrashReporterChild, DISABLED_CrashesWithTheReporterStarted) {
    const QString folder = qEnvironmentVariable(kChildFolderVariable);
    // Without the variable, as when disabled tests are run by hand, the test stops here and does
    // not bring the whole run down.
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(CrashReporter::start([&](CrashReporterOptions& options) {
        // Nothing listens here: the note must wait on disk for the next start.
        options.endpoint = QStringLiteral("http://127.0.0.1:9/events");
        options.reportFolder = folder;
        // The parent sets neither a release nor an environment, so finding these two values in the
        // sent event proves that they travelled in the note.
        options.release = QStringLiteral("corvanevpn-linux@2.3.0 (412)");
        options.environment = QStringLiteral("staging");
    }));
    // Address 16 lies in the first page, which Linux leaves unmapped, so the write raises SIGSEGV.
    // Volatile keeps the compiler from dropping the store.
    volatile int* nowhere = reinterpret_cast<volatile int*>(16);
    *nowhere = 1;
}

// Matches by file name and not by content, so an unreadable note counts until it is deleted.
QStringList notesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("crash-*.note")}, QDir::Files);
}

class CrashReporterTest : public ::testing::Test {
protected:
    // Runs before the folder and server members are destroyed, so the reporter is stopped while
    // both still exist, and the next test does not inherit it.
    void TearDown() override { CrashReporter::close(); }

    // Starts the reporter on the test's own folder, where notes may already be waiting. The hook
    // receives an event before it is sent and returns the one to send; left out, there is none.
    void startOn(const QString& endpoint, std::function<std::optional<CrashEvent>(CrashEvent)> hook = {}) {
        ASSERT_TRUE(CrashReporter::start([&](CrashReporterOptions& options) {
            options.endpoint = endpoint;
            options.reportFolder = folder.path();
            options.beforeSend = hook;
        }));
    }

    QTemporaryDir folder;
    LocalHTTPServer server;
};

// The person's home folder and login name, for one test.
class PersonalEnvironment {
public:
    // The old values are saved in the initialisers, before the body overwrites them. The
    // environment is shared by the process, so the destructor has to put them back for later
    // tests.
    PersonalEnvironment(const QString& home, const QString& user)
        : m_home(qgetenv("HOME")), m_user(qgetenv("USER")) {
        qputenv("HOME", QFile::encodeName(home));
        qputenv("USER", user.toUtf8());
    }
    ~PersonalEnvironment() {
        qputenv("HOME", m_home);
        qputenv("USER", m_user);
    }

private:
    QByteArray m_home;
    QByteArray m_user;
};

TEST_F(CrashReporterTest, CrashNoteSurvivesARealCrashAndIsSentOnceWithoutThePersonsPaths) {
    // The program runs from the person's home, whose folder carries their login name.
    const QString user = QStringLiteral("ada-lovelace");
    // The login name is part of the home path, so a sent path that was not cut would give away
    // both.
    const QString home = folder.filePath(QStringLiteral("home/") + user);
    // Must come before the child's environment is copied, so that the child inherits these values,
    // and must last until the sending, when the parent has to recognise the same home and name.
    const PersonalEnvironment personal(home, user);
    const QString program = home + QStringLiteral("/Applications/CorvaneVPN/CorvaneVPN");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
    // A symbolic link lets the child run this test binary under the program's path, which then
    // appears in its stack frames.
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), program));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolderVariable), folder.path());
    // The sanitizers would take the fault first and exit instead of dying of the signal.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("handle_segv=0:allow_user_segv_handler=1"));
    child.setProcessEnvironment(environment);
    // The filter picks the crashing test alone; without the second argument its DISABLED_ prefix
    // would make the child skip it and end normally.
    child.start(program, {QStringLiteral("--gtest_filter=CrashReporterChild.*"),
                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(30'000));
    // After the note is written the process must still die of the signal and not exit in an
    // orderly way.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QStringList notes = notesIn(folder.path());
    // Exactly one note per crash; otherwise the child's error output is shown to explain what
    // happened.
    ASSERT_EQ(notes.size(), 1) << child.readAllStandardError().toStdString();
    QFile note(folder.filePath(notes.first()));
    // The full paths in the note are personal, so neither the group nor others may read the file.
    EXPECT_EQ(note.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    // The note on disk has the full paths; they stay on this machine.
    ASSERT_TRUE(note.readAll().contains(QFile::encodeName(program)));
    note.close();

    server.on("POST", QStringLiteral("/events"), ScriptedResponse{200, {}, "{}"});
    startOn(server.baseUrl().toString() + QStringLiteral("/events"),
            [](CrashEvent event) -> std::optional<CrashEvent> {
                // The hook clears the server name, so its absence from the request further down
                // shows that the hook's result is what gets sent.
                event.serverName.reset();
                return event;
            });
    // The result is the number of reports delivered. The second call finds no note and gives 0,
    // and the server has seen one request in all.
    EXPECT_EQ(corvane::test::await(CrashReporter::sendPendingReports()), 1);
    EXPECT_EQ(corvane::test::await(CrashReporter::sendPendingReports()), 0);
    ASSERT_EQ(server.requests("POST", QStringLiteral("/events")).size(), 1);
    const QJsonObject event = server.requests().first().json().object();
    EXPECT_EQ(server.requests().first().header("Content-Type"), "application/json");
    EXPECT_EQ(event.value(QStringLiteral("release")).toString(),
              QStringLiteral("corvanevpn-linux@2.3.0 (412)"));
    EXPECT_EQ(event.value(QStringLiteral("environment")).toString(), QStringLiteral("staging"));
    EXPECT_EQ(event.value(QStringLiteral("level")).toString(), QStringLiteral("fatal"));
    const QJsonObject exception = event.value(QStringLiteral("exception")).toObject();
    EXPECT_EQ(exception.value(QStringLiteral("type")).toString(), QStringLiteral("SIGSEGV"));
    EXPECT_GT(exception.value(QStringLiteral("thread_id")).toInteger(), 0);
    // The stack has to survive the trip through the note: an event with a signal but no frames
    // fails here.
    EXPECT_FALSE(exception.value(QStringLiteral("stacktrace"))
                     .toObject()
                     .value(QStringLiteral("frames"))
                     .toArray()
                     .isEmpty());
    EXPECT_FALSE(event.contains(QStringLiteral("server_name")));
    EXPECT_TRUE(notesIn(folder.path()).isEmpty());

    const QByteArray sent = server.requests().first().body;
    // The raw body is searched, not chosen fields, so a path or name left anywhere in the JSON is
    // found. Folders of system libraries have to go as well.
    EXPECT_FALSE(sent.contains(QFile::encodeName(home))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(user.toUtf8())) << sent.toStdString();
    EXPECT_FALSE(sent.contains("/usr/lib")) << sent.toStdString();
    // The program's own frames keep its file name: with an offset, or an address when it is no PIE.
    EXPECT_TRUE(sent.contains("\"CorvaneVPN(") || sent.contains("\"CorvaneVPN[")) << sent.toStdString();
}

TEST_F(CrashReporterTest, NoteStaysUntilTheEndpointTakesIt) {
    // The file name has to fit the crash-*.note pattern for the reporter to pick it up.
    QFile note(folder.filePath(QStringLiteral("crash-1-2.note")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("corvane-crash-note 1\nsignal 6\nthread 7\ntime 1800000000\nrelease r\nenvironment "
               "e\nbacktrace\nframe\n");
    note.close();
    QFile garbage(folder.filePath(QStringLiteral("crash-3-4.note")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Lacks the "corvane-crash-note 1" first line, so it cannot be read as a note although its
    // file name fits.
    garbage.write("signal 11\n");
    garbage.close();

    // The first answer refuses the report and the second accepts it; 202 counts as accepted just
    // as 200 does in the test above.
    server.sequence("POST", QStringLiteral("/events"),
                    {ScriptedResponse{500, {}, {}}, ScriptedResponse{202, {}, {}}});
    startOn(server.baseUrl().toString() + QStringLiteral("/events"));
    EXPECT_EQ(corvane::test::await(CrashReporter::sendPendingReports()), 0);
    // The one left is the readable note, kept because of the 500. The other was deleted without
    // being posted, which is why two requests are counted below and not three.
    EXPECT_EQ(notesIn(folder.path()).size(), 1);
    EXPECT_EQ(corvane::test::await(CrashReporter::sendPendingReports()), 1);
    // The failed first answer kept the note for the second; the unreadable one was dropped.
    EXPECT_EQ(server.requests("POST", QStringLiteral("/events")).size(), 2);
    EXPECT_TRUE(notesIn(folder.path()).isEmpty());
    const QJsonObject event = server.requests().last().json().object();
    // Signal 6 is SIGABRT on Linux; the note stores the number and the event carries the name.
    EXPECT_EQ(event.value(QStringLiteral("exception")).toObject().value(QStringLiteral("type")).toString(),
              QStringLiteral("SIGABRT"));
    // The note's time is in seconds since 1970, and 1800000000 is 08:00 UTC on that day.
    EXPECT_EQ(event.value(QStringLiteral("timestamp")).toString(), QStringLiteral("2027-01-15T08:00:00Z"));
}

TEST_F(CrashReporterTest, WithoutEndpointNothingStartsAndCloseStopsIt) {
    // An empty endpoint makes start report false and leaves the reporter off.
    EXPECT_FALSE(CrashReporter::start([](CrashReporterOptions& options) { options.endpoint.clear(); }));
    EXPECT_FALSE(CrashReporter::isEnabled());
    startOn(server.baseUrl().toString());
    EXPECT_TRUE(CrashReporter::isEnabled());
    struct sigaction current {};
    // With a null new action, sigaction changes nothing and just reports the current one. The
    // default action has no SA_SIGINFO flag, so finding it shows that a handler is in place.
    sigaction(SIGSEGV, nullptr, &current);
    EXPECT_TRUE(current.sa_flags & SA_SIGINFO);
    CrashReporter::close();
    EXPECT_FALSE(CrashReporter::isEnabled());
    // A closed reporter answers 0 at once usable form, without needing a new start.
    EXPECT_EQ(corvane::test::await(CrashReporter::sendPendingReports()), 0);
}

TEST(CrashScrub, PathsAreCutToFileNamesAndTheNamesOfThePersonTakenOut) {
    // The names are passed in, so these checks do not depend on who runs them.
    const PersonalNames names{QStringLiteral("/home/ada"), QStringLiteral("ada")};
    // Each text goes through both functions, and the expected one is their joint result: the
    // folders go, while file name, symbol, offset and address stay. A space is put before the
    // address if there was none, so "./bin/CorvaneVPN(+0x10)[0x1]" becomes "CorvaneVPN(+0x10)
    // [0x1]".
    const struct {
        const char* text;
        const char* sent;
    } cases[] = {
        {"/home/ada/Applications/CorvaneVPN/CorvaneVPN(+0x1162)[0x5635d8d06162]",
         "CorvaneVPN(+0x1162) [0x5635d8d06162]"},
        {"/lib/x86_64-linux-gnu/libc.so.6(abort+0x85) [0x7fd2]", "libc.so.6(abort+0x85) [0x7fd2]"},
        {"./bin/CorvaneVPN(+0x10)[0x1]", "CorvaneVPN(+0x10) [0x1]"},
        {"[0x7fd2]", "[0x7fd2]"},
        // The symbol is the last bracketed part before the address; a folder may hold brackets too.
        {"/home/user/Work Files (laptop)/CorvaneVPN/CorvaneVPN(+0x1162)[0x5635d8d06162]",
         "CorvaneVPN(+0x1162) [0x5635d8d06162]"},
        {"/srv/Builds (old)/x (2)/libcorvane.so(_ZN7corvane3runEv+0x8) [0x7fd3]",
         "libcorvane.so(_ZN7corvane3runEv+0x8) [0x7fd3]"},
        {"/opt/Ada (work)/lib (x).so() [0x9]", "lib (x).so() [0x9]"},
        {"/opt/Tools (new)/lib.so(+0x4)", "lib.so(+0x4)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutPersonalPaths(backtraceFrame(QString::fromUtf8(c.text)), names),
                  QString::fromUtf8(c.sent))
            << c.text;
    // In running text the path shrinks to its last part, "src", and the login name is replaced
    // whatever its case, also before a hyphen. "TCP/IP" holds a slash but is no path, so it stays
    // whole.
    EXPECT_EQ(
        withoutPersonalPaths(QStringLiteral("built in /home/ada/src for Ada on ada-laptop, TCP/IP"), names),
        QStringLiteral("built in src for <user> on <user>-laptop, TCP/IP"));
    // The name is replaced as a whole word; inside a longer one it is left alone.
    EXPECT_EQ(withoutPersonalPaths(QStringLiteral("adamant"), names), QStringLiteral("adamant"));

    CrashEvent event;
    event.release = QStringLiteral("corvanevpn-linux@2.3.0 (/home/ada/build)");
    // The name sits one object further down, so the cleaning has to descend into nested values.
    event.contexts =
        QJsonObject{{QStringLiteral("os"), QJsonObject{{QStringLiteral("name"), QStringLiteral("ada's")}}}};
    event.frames = {QStringLiteral("/home/ada/x.so(+0x1)[0x2]")};
    const CrashEvent sent = withoutPersonalDetails(event, names);
    EXPECT_EQ(sent.release, QStringLiteral("corvanevpn-linux@2.3.0 (build)"));
    EXPECT_EQ(sent.contexts.value(QStringLiteral("os")).toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("<user>'s"));
    // Frames in an event get the same treatment as in the table above, including the space before
    // the address.
    EXPECT_EQ(sent.frames, QStringList{QStringLiteral("x.so(+0x1) [0x2]")});
}

// The program forbids core dumps in release builds: a process that did holds no dumpable memory.
TEST(CoreDumps, AProcessThatForbidsThemIsNoLongerDumpable) {
    // Done in a separate peer process, so the test process keeps its own settings.
    EXPECT_EQ(corvane::test::runPeer({QStringLiteral("core-dumps")}).trimmed(), "1 1 0");
}

TEST(CrashEvent, NotesThatAreNotOursReadAsNothing) {
    // In turn: an empty note, another number in the first line, a signal that is no number, and a
    // missing time. Each must give nothing at all, not a half-filled event, because sending relies
    // on that to tell which notes to drop.
    for (const QByteArray& note : {QByteArray(), QByteArray("corvane-crash-note 2\nsignal 11\ntime 1\n"),
                                   QByteArray("corvane-crash-note 1\nsignal x\ntime 1\n"),
                                   QByteArray("corvane-crash-note 1\nsignal 11\n")}) {
        SCOPED_TRACE(note.toStdString());
        EXPECT_FALSE(CrashEvent::fromCrashNote(note));
    }
}

} // namespace
