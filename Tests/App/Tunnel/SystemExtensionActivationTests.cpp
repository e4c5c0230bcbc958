/*
 * Runs the activation of the tunnel extension against real processes: small shell scripts in
 * temporary bundle folders that turn into the development extension. An activation first looks for
 * an extension that answers; it keeps it, replaces it with a newer build, or starts the bundle's
 * program and waits for an answer until a deadline. Tests judge the result from three sides: the
 * process ids a script noted, the version the running extension reports, and the logged lines.
 * Extensions share one id, so a leftover process changes what the next activation finds. Two table
 * tests check the pure decisions without any process.
 */
#include "DriverFixture.h"

#include "AwaitTask.h"
#include "LogCapture.h"

#include "Shell/SystemExtensionActivation.h"
#include "StandInPaths/StandInPaths.h"
#include "Tunnel/TunnelDriverError.h"

#include <TunnelProvider/ExtensionLauncher.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <cerrno>
#include <memory>
#include <signal.h>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using Outcome = SystemExtensionActivation::RequestOutcome;
using Replacement = SystemExtensionActivation::ReplacementAction;
using Development = SystemExtensionActivation::DevelopmentExtension;

// Several tests expect no lines under this category, so it has to match the one the activation
// logs under; otherwise those checks would pass without looking at anything.
const QString kCategory = QStringLiteral("test.extension");

// True while the process runs (a zombie has ended).
bool isAlive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that has ended and been collected has no entry in /proc, so a failed open means it
    // is gone.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself hold spaces or a closing one, so the
    // search runs from the end. In "42 (a) b) Z 1" the last ')' is followed by a space and then
    // the state letter, here Z.
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) != "Z";
}

// A bundle folder of its own: an Info.json with the build, and an extension program that notes
// each of its starts and then runs the development extension serving this bundle.
class TestBundle {
public:
    // Failures are only noted with EXPECT here, because the ASSERT macros return from the function
    // and cannot be used in a constructor.
    TestBundle(const QString& folder, const QString& build, const QStringList& flags = {})
        : m_folder(folder) {
        QDir().mkpath(folder);
        QFile info(folder + QStringLiteral("/Info.json"));
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QJsonDocument(QJsonObject{{QStringLiteral("CFBundleVersion"), build}}).toJson());
        info.close();
        QFile script(program());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The shell notes its own process id and then uses exec, which keeps that id, so the noted
        // number is the extension's own. The note comes before exec, so a start counts even when
        // the extension never answers. The flags stand unquoted so that the shell splits them, and
        // "$@" passes on what the launcher adds. Giving the three values to one arg() call keeps a
        // percent sign in a path from being replaced in turn.
        script.write(QStringLiteral(
                         "#!/bin/sh\necho $$ >> '%1/starts'\nexec '%2' --bundle '%1' %3 \"$@\" > /dev/null\n")
                         .arg(folder, development::tunnelExtensionProgram(), flags.join(QLatin1Char(' ')))
                         .toUtf8());
        // Closing writes out the buffered text; the script has to be complete before anything runs
        // it.
        script.close();
        // A newly written file is not executable, and the launcher runs the script as a program.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString program() const { return m_folder + QLatin1Char('/') + platform::ExtensionLauncher::programName; }
    // The process ids of the starts so far.
    QList<qint64> starts() const {
        // The script creates this file on its first start, so a missing file means no starts and
        // gives an empty list. The text ends in a newline, which leaves an empty last piece to
        // skip.
        QFile file(m_folder + QStringLiteral("/starts"));
        QList<qint64> pids;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    pids.append(line.toLongLong());
        return pids;
    }

private:
    QString m_folder;
};

class SystemExtensionActivationTest : public DriverFixture {
protected:
    // Runs before the base fixture is torn down, while the temporary folder still exists. Without
    // it an extension started by a test would go on running and answer the next test under the
    // same id.
    ~SystemExtensionActivationTest() override {
        for (const qint64 pid : std::as_const(m_started))
            ::kill(pid_t(pid), SIGTERM);
    }

    // The bundles here run the development extension, so the default policy has to accept it; with
    // refuse the same activation fails with EPERM.
    std::unique_ptr<SystemExtensionActivation> activation(const TestBundle& bundle,
                                                          std::chrono::milliseconds deadline = 10s,
                                                          Development development = Development::accept) {
        return std::make_unique<SystemExtensionActivation>(
            ExtensionProcess::extensionID, QStringLiteral("test"), bundle.program(), deadline, development);
    }
    // Activates and remembers what it started, so that the test ends it.
    void activate(SystemExtensionActivation& activation) {
        // An exception becomes a test failure here instead of leaving the function, so a process
        // started before the failure is still recorded below.
        try {
            test::await(activation.activate(), 20s);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the activation failed: " << error.what();
        }
        // Empty when the activation found an extension already answering and started none, so only
        // processes of its own are recorded.
        if (const auto pid = activation.startedProcess())
            m_started.append(*pid);
    }
    // The bundle version the running extension reports; none when nothing answers.
    std::optional<QString> runningVersion() {
        // Asks whichever extension answers under the shared id, not one certain bundle; comparing
        // the version tells which bundle is in charge.
        const auto probe = test::await(platform::ExtensionLauncher::probe(ExtensionProcess::extensionID, 5s));
        if (probe.kind != platform::ExtensionLauncher::Probe::Kind::answering)
            return std::nullopt;
        return probe.status.value(platform::ExtensionLauncher::bundleVersionKey).toString();
    }
    bool waitUntilEnded(qint64 pid) {
        // Waits up to ten seconds while events are still handled. An ended child that nobody has
        // collected yet already counts as ended, see isAlive.
        return QTest::qWaitFor([pid] { return !isAlive(pid); }, 10000);
    }

    // Process ids the destructor ends. A test that activates without the helper has to add its
    // surviving process itself.
    QList<qint64> m_started;
};

TEST_F(SystemExtensionActivationTest, StartsTheProgramOnceAndThenFindsItAnswering) {
    const TestBundle bundle(m_dir.filePath("bundle"), "12");
    auto activation = this->activation(bundle);
    int approvals = 0;
    activation->setOnNeedsApproval([&approvals] { ++approvals; });
    LogCapture log;

    // Makes sure that no extension is left from before, so the one start below belongs to this
    // activation.
    EXPECT_EQ(runningVersion(), std::nullopt);
    activate(*activation);
    ASSERT_EQ(bundle.starts().size(), 1);
    // The two ids agree because exec in the script keeps the process id.
    EXPECT_EQ(activation->startedProcess(), bundle.starts().first());
    EXPECT_EQ(runningVersion(), "12");

    // Active means answering: the next request starts nothing, and the driver's install works.
    ProviderManagerDriver driver(ExtensionProcess::extensionID, "test", activation.get(), m_preferences);
    test::await(driver.install(), 20s);
    EXPECT_EQ(bundle.starts().size(), 1);
    EXPECT_TRUE(test::await(driver.isInstalled()));
    EXPECT_FALSE(test::await(driver.isAwaitingApproval()));
    EXPECT_EQ(approvals, 0);
    EXPECT_TRUE(log.linesOf(kCategory).isEmpty());
}

TEST_F(SystemExtensionActivationTest, ConcurrentCallersShareOneRequestAndItsOutcome) {
    const TestBundle bundle(m_dir.filePath("bundle"), "12");
    auto activation = this->activation(bundle);
    // Both calls are made before either is awaited, so the second arrives while the first request
    // is still under way. Awaiting in between would test two requests in a row instead.
    QCoro::Task<> first = activation->activate();
    QCoro::Task<> second = activation->activate();
    test::await(std::move(first), 20s);
    test::await(std::move(second), 20s);
    ASSERT_EQ(bundle.starts().size(), 1);
    // The helper activate() was not used, so the process is recorded by hand for the destructor.
    m_started.append(bundle.starts().first());

    // Failing, every caller gets the same failure; a call after the outcome is a new request.
    const TestBundle stalling(m_dir.filePath("stalling"), "13", {"--stall"});
    ::kill(pid_t(bundle.starts().first()), SIGTERM);
    // The first extension has to be gone, so that the next activation starts its own program
    // instead of dealing with one that answers.
    ASSERT_TRUE(waitUntilEnded(bundle.starts().first()));
    auto failing = this->activation(stalling, 1500ms);
    LogCapture log;
    QCoro::Task<> one = failing->activate();
    QCoro::Task<> other = failing->activate();
    EXPECT_EQ(errorOf<TunnelDriverError>(std::move(one)), TunnelDriverError::extensionFailed(ETIMEDOUT));
    EXPECT_EQ(errorOf<TunnelDriverError>(std::move(other)), TunnelDriverError::extensionFailed(ETIMEDOUT));
    EXPECT_EQ(stalling.starts().size(), 1);
    // Two callers failed, but there was one request, so the failure is logged once.
    EXPECT_EQ(log.linesOf(kCategory).size(), 1);
    // While the stalled process still listened, a new request would time out without starting
    // anything and the count below would stay at 1.
    ASSERT_TRUE(waitUntilEnded(stalling.starts().first()));
    EXPECT_EQ(errorOf<TunnelDriverError>(failing->activate()), TunnelDriverError::extensionFailed(ETIMEDOUT));
    EXPECT_EQ(stalling.starts().size(), 2);
}

TEST_F(SystemExtensionActivationTest, RunningExtensionIsReplacedOnlyByANewerBuild) {
    struct Row {
        QString installed;
        QString offered;
        bool replaced;
    };
    // The versions compare number by number: 1.10 is newer than 1.9 because 10 is greater than 9,
    // while a comparison as text would put it before 1.9. An equal build is kept too.
    const QList<Row> rows{{"12", "12", false}, {"1.9", "1.10", true}, {"1.10", "1.9", false}};
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE((row.installed + " -> " + row.offered).toStdString());
        // A folder for each row keeps its notes of starts apart from those of the other rows.
        const QString folder = m_dir.filePath(QStringLiteral("row%1").arg(index++));
        const TestBundle installed(folder + "/installed", row.installed);
        const TestBundle offered(folder + "/offered", row.offered);
        auto installing = activation(installed);
        activate(*installing);
        ASSERT_EQ(installed.starts().size(), 1);
        const qint64 old = installed.starts().first();

        LogCapture log;
        auto offering = activation(offered);
        activate(*offering);
        // Neither keeping nor replacing the running extension counts as a failure, so both stay
        // silent.
        EXPECT_TRUE(log.linesOf(kCategory).isEmpty());
        if (row.replaced) {
            // The old process ends on its own time after being told to quit, so this waits instead
            // of looking once.
            EXPECT_TRUE(waitUntilEnded(old)) << "the older extension did not quit";
            EXPECT_EQ(offered.starts().size(), 1);
            EXPECT_EQ(runningVersion(), row.offered);
        } else {
            // The offered program was not started even briefly: its list of starts is empty and
            // the old process still answers with its own version.
            EXPECT_TRUE(isAlive(old));
            EXPECT_TRUE(offered.starts().isEmpty());
            EXPECT_EQ(runningVersion(), row.installed);
        }
        // A leftover extension would be found by the next row's first activation. Signalling comes
        // first and waiting second, so the processes end side by side.
        for (const qint64 pid : installed.starts() + offered.starts())
            ::kill(pid_t(pid), SIGTERM);
        for (const qint64 pid : installed.starts() + offered.starts())
            ASSERT_TRUE(waitUntilEnded(pid));
    }
}

TEST(SystemExtensionReplacement, InstalledIsReplacedOnlyWhenStrictlyOlder) {
    struct Row {
        QString installed;
        QString offered;
        Replacement action;
    };
    // Digits count as numbers even next to a letter, so 1.0b10 is newer than 1.0b2. An empty
    // version is older than any given one: it is replaced by "1", but never replaces "2", and two
    // empty ones are equal.
    const QList<Row> rows{
        {"12", "12", Replacement::cancel},
        {"1.9", "1.10", Replacement::replace},
        {"1.10", "1.9", Replacement::cancel},
        {"9", "10", Replacement::replace},
        {"1.2.3", "1.2.10", Replacement::replace},
        {"1.0b2", "1.0b10", Replacement::replace},
        {"2", "", Replacement::cancel},
        {"", "1", Replacement::replace},
        {"", "", Replacement::cancel},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SystemExtensionActivation::replacementAction(row.installed, row.offered), row.action)
            << row.installed.toStdString() << " vs " << row.offered.toStdString();
}

TEST(SystemExtensionOutcome, OnlyFinishingOrDecliningTheReplacementItselfIsSuccess) {
    struct Row {
        Outcome outcome;
        std::optional<TunnelDriverError> error;
    };
    // A cancelled request succeeds only if the activation itself answered cancel, that is, chose
    // to keep what is installed. Any other cancel is an error and gives ECANCELED, even when the
    // outcome brings code 0. A failed request keeps its own code.
    const QList<Row> rows{
        {{Outcome::Kind::finished, false, 0, {}}, std::nullopt},
        {{Outcome::Kind::cancelled, true, 0, {}}, std::nullopt},
        {{Outcome::Kind::cancelled, false, ECANCELED, {}}, TunnelDriverError::extensionFailed(ECANCELED)},
        {{Outcome::Kind::cancelled, false, 0, {}}, TunnelDriverError::extensionFailed(ECANCELED)},
        {{Outcome::Kind::failed, false, ENOENT, {}}, TunnelDriverError::extensionFailed(ENOENT)},
        {{Outcome::Kind::failed, false, ETIMEDOUT, {}}, TunnelDriverError::extensionFailed(ETIMEDOUT)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SystemExtensionActivation::errorFor(row.outcome), row.error)
            << int(row.outcome.kind) << " " << row.outcome.answeredCancel << " " << row.outcome.code;
}

TEST_F(SystemExtensionActivationTest, FailuresAreLoggedAndThrownAsTheirCodes) {
    {
        // No extension runs at this point, so the missing program is what decides the outcome.
        SystemExtensionActivation missing(ExtensionProcess::extensionID, "test",
                                          m_dir.filePath("no-such-program"));
        ProviderManagerDriver driver(ExtensionProcess::extensionID, "test", &missing, m_preferences);
        LogCapture log;
        EXPECT_EQ(errorOf<TunnelDriverError>(driver.install()), TunnelDriverError::extensionFailed(ENOENT));
        EXPECT_FALSE(test::await(driver.isInstalled()));
        // The whole list is compared, so the failure has to be logged exactly once; the 2 in the
        // text is the number of ENOENT.
        EXPECT_EQ(log.linesOf(kCategory),
                  QStringList{
                      "extension activation failed: the bundle holds no tunnel extension program (error 2)"});
        test::await(driver.activateExtension()); // the error is dropped
    }
    {
        // A program that starts and never answers is ended again.
        const TestBundle stalling(m_dir.filePath("stalling"), "12", {"--stall"});
        // The short deadline bounds the wait, since this extension would never answer.
        auto activation = this->activation(stalling, 1500ms);
        EXPECT_EQ(errorOf<TunnelDriverError>(activation->activate()),
                  TunnelDriverError::extensionFailed(ETIMEDOUT));
        ASSERT_EQ(stalling.starts().size(), 1);
        EXPECT_TRUE(waitUntilEnded(stalling.starts().first()));
    }
    {
        // An extension that listens and never answers is neither trusted nor displaced.
        startExtension({"--stall"});
        const TestBundle bundle(m_dir.filePath("bundle"), "12");
        auto activation = this->activation(bundle, 1500ms);
        EXPECT_EQ(errorOf<TunnelDriverError>(activation->activate()),
                  TunnelDriverError::extensionFailed(ETIMEDOUT));
        // The bundle has a program that could be started, but an occupied id stops the activation
        // from using it. The error is a time-out, the same as for a program of its own that
        // stalls.
        EXPECT_TRUE(bundle.starts().isEmpty());
    }
}

TEST_F(SystemExtensionActivationTest, ReleaseBuildRefusesTheDevelopmentExtension) {
    {
        // Pointed at the development extension, a release build starts it, hears that it is one,
        // ends it again and fails: the driver installs nothing that could report a connection.
        const TestBundle bundle(m_dir.filePath("bundle"), "12");
        auto refusing = activation(bundle, 10s, Development::refuse);
        ProviderManagerDriver driver(ExtensionProcess::extensionID, "test", refusing.get(), m_preferences);
        LogCapture log;
        // The driver passes the activation's error on unchanged instead of wrapping it.
        EXPECT_EQ(errorOf<TunnelDriverError>(driver.install()), TunnelDriverError::extensionFailed(EPERM));
        EXPECT_FALSE(test::await(driver.isInstalled()));
        // One start is needed even for a refusal, because only the extension's answer shows what
        // it is.
        ASSERT_EQ(bundle.starts().size(), 1);
        EXPECT_TRUE(waitUntilEnded(bundle.starts().first()));
        EXPECT_EQ(log.linesOf(kCategory).size(), 1);
    }
    {
        // One already running is refused as well, and left alone.
        startExtension();
        const TestBundle bundle(m_dir.filePath("other"), "13");
        auto refusing = activation(bundle, 10s, Development::refuse);
        EXPECT_EQ(errorOf<TunnelDriverError>(refusing->activate()),
                  TunnelDriverError::extensionFailed(EPERM));
        EXPECT_TRUE(bundle.starts().isEmpty());
        // The process belongs to the fixture, not to the activation, so refusing it must not end
        // it. The newer build 13 in the bundle makes no difference.
        EXPECT_TRUE(isAlive(m_extension->pid()));
    }
    // This test build runs the stand-ins; a release build is made without them.
    EXPECT_EQ(SystemExtensionActivation::buildPolicy(), Development::accept);
}

TEST_F(SystemExtensionActivationTest, AnsweringExtensionStaysWhenTheBundleOffersNone) {
    // The run command starts the development extension itself and the installed program has none.
    startExtension();
    // With nothing running, this same missing program gives ENOENT, as
    // FailuresAreLoggedAndThrownAsTheirCodes shows. Success here therefore rests on the extension
    // that already answers.
    SystemExtensionActivation activation(ExtensionProcess::extensionID, "test",
                                         m_dir.filePath("no-such-program"));
    test::await(activation.activate(), 20s);
    EXPECT_EQ(activation.startedProcess(), std::nullopt);
    EXPECT_TRUE(isAlive(m_extension->pid()));
}

TEST_F(SystemExtensionActivationTest, EndingTheActivationFailsItsWaitingCallers) {
    const TestBundle stalling(m_dir.filePath("stalling"), "12", {"--stall"});
    auto activation = this->activation(stalling, 1500ms);
    QCoro::Task<> waiting = activation->activate();
    // The activation is destroyed only once the script has noted its start, so that there is a
    // process to end as well as a caller to fail.
    ASSERT_TRUE(QTest::qWaitFor([&stalling] { return !stalling.starts().isEmpty(); }, 10000));
    // The task outlives the activation it was called on, so it has to finish without it. ECANCELED
    // rather than ETIMEDOUT shows that it did not simply run into the deadline.
    activation.reset();
    // Cancelled, but not by its own answer: a failure, at once.
    EXPECT_EQ(errorOf<TunnelDriverError>(std::move(waiting)), TunnelDriverError::extensionFailed(ECANCELED));
    // Destroying the activation also ends a program it had started and that had not answered yet.
    EXPECT_TRUE(waitUntilEnded(stalling.starts().first()));
}

} // namespace
} // namespace corvane::test
