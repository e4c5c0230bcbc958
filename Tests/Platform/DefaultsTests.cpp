/*
 * Exercises a key-value store kept in a file, looking at results from three sides: the live suite
 * object, a second Defaults opened on the same path, and a peer process. A write shows in the live
 * object at once but may reach the file later, so tests call synchronize(), or an operation that
 * also writes pending changes, before they look at the file from elsewhere. The fixture empties
 * the suite before its tests, since they share one name and count changes. Tests of contention
 * hold a QLockFile on the suite's path plus ".lock", as another process would.
 */
#include "Defaults/Defaults.h"

#include "AwaitTask.h"
#include "TestPeer.h"

#include <gtest/gtest.h>

#include <QBitArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPoint>
#include <QPointF>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <limits>
#include <optional>

using namespace corvane::platform;
using corvane::test::runPeer;
using corvane::test::startPeer;

namespace {

// The suite pointer is borrowed. Defaults::suite gives the same object for the same name and
// storage folder, as the last test checks, so tests must not delete it and must expect it to
// outlive them.
class DefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Values left by an earlier test or an aborted run would break the tests for absent keys
        // and the exact change counts. The removal comes before a test attaches its spy, so it is
        // not counted.
        Defaults::removePersistentDomain(suiteName);
        suite = Defaults::suite(suiteName);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(suite, nullptr);
    }
    QString suiteName = QStringLiteral("group.test.defaults");
    Defaults* suite = nullptr;
};

} // namespace

TEST_F(DefaultsTest, PropertyListValuesReadBackAsWritten) {
    // The 250 milliseconds and the UTC spec are there to be lost: a format that kept whole seconds
    // would fail the comparison below.
    const QDateTime when = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15, 250), Qt::UTC);
    // The explicit length matters, because the first byte is zero and a length taken from the C
    // string would give an empty array.
    const QVariantList list{1, QStringLiteral("two"), QByteArray("\x00\x03", 2)};
    const QVariantMap map{{QStringLiteral("nested"), QVariantMap{{QStringLiteral("b"), true}}}};
    // The integer is 2^53 + 1, which a double can't hold: a detour through floating point would
    // bring back 9007199254740992. The other cases cover non-ASCII text, a zero byte and nested
    // containers.
    const QList<std::pair<QString, QVariant>> cases = {
        {QStringLiteral("bool"), true},
        {QStringLiteral("int"), QVariant::fromValue(Q_INT64_C(9007199254740993))},
        {QStringLiteral("double"), 2.5},
        {QStringLiteral("text"), QStringLiteral("Grüße")},
        {QStringLiteral("bytes"), QByteArray("\x00\xff", 2)},
        {QStringLiteral("date"), when},
        {QStringLiteral("list"), list},
        {QStringLiteral("map"), map},
    };
    for (const auto& [key, value] : cases)
        ASSERT_TRUE(suite->set(value, key)) << key.toStdString();

    // A fresh instance on the same file proves the values went through the disk.
    suite->synchronize();
    Defaults fresh(suiteName, suite->filePath());
    for (const auto& [key, value] : cases)
        EXPECT_EQ(fresh.object(key), value) << key.toStdString();
    // The typed readers are checked apart from object(), since each does its own conversion of
    // what was loaded.
    EXPECT_EQ(fresh.date(QStringLiteral("date")), when);
    EXPECT_EQ(fresh.integer(QStringLiteral("int")), Q_INT64_C(9007199254740993));
    EXPECT_EQ(fresh.data(QStringLiteral("bytes")), QByteArray("\x00\xff", 2));
}

// The first four readers return something that tests as empty, while the last three fall back to
// false or zero. A stored 0 and a missing key therefore look alike through integer(); only
// object() tells them apart.
TEST_F(DefaultsTest, MissingKeysAreAbsentOrZero) {
    const QString key = QStringLiteral("never-set");
    EXPECT_FALSE(suite->object(key));
    EXPECT_FALSE(suite->string(key));
    EXPECT_FALSE(suite->data(key));
    EXPECT_FALSE(suite->date(key));
    EXPECT_FALSE(suite->boolean(key));
    EXPECT_EQ(suite->integer(key), 0);
    EXPECT_EQ(suite->doubleValue(key), 0.0);
}

// Text and numbers convert into each other: "YES" and 7 are true, "42" is 42 and 7 is "7". Bytes
// stay apart from text in both directions, so string() on bytes and data() on text give nothing.
TEST_F(DefaultsTest, TypedReadersConvertLikeTheSystemDoes) {
    suite->set(QStringLiteral("YES"), QStringLiteral("s"));
    suite->set(QStringLiteral("42"), QStringLiteral("n"));
    suite->set(7, QStringLiteral("i"));
    suite->set(QByteArray("b"), QStringLiteral("bytes"));
    EXPECT_TRUE(suite->boolean(QStringLiteral("s")));
    EXPECT_EQ(suite->integer(QStringLiteral("n")), 42);
    EXPECT_TRUE(suite->boolean(QStringLiteral("i")));
    EXPECT_EQ(suite->string(QStringLiteral("i")), QStringLiteral("7"));
    EXPECT_FALSE(suite->string(QStringLiteral("bytes")));
    EXPECT_FALSE(suite->data(QStringLiteral("s")));
}

// Fractions are cut towards zero, so 2.7 gives 2 and -2.7 gives -2. 9223372036854775808.0 is 2^63,
// one more than the largest qint64. Converting such a value, an infinity or a NaN directly is
// undefined in C++, so the range has to be checked before the cast.
TEST_F(DefaultsTest, ANumberThatFitsNoIntegerReadsAsZero) {
    const struct {
        double stored;
        qint64 read;
    } cases[] = {{2.7, 2},
                 {-2.7, -2},
                 {1e300, 0},
                 {-1e300, 0},
                 {9223372036854775808.0, 0},
                 {std::numeric_limits<double>::infinity(), 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        suite->set(c.stored, QStringLiteral("d"));
        EXPECT_EQ(suite->integer(QStringLiteral("d")), c.read) << c.stored;
    }
}

TEST_F(DefaultsTest, RemovingAndRefusingValues) {
    // The counts below are read with no turn of the event loop in between, so changed has to be
    // emitted inside set() itself.
    QSignalSpy changed(suite, &Defaults::changed);
    suite->set(QStringLiteral("v"), QStringLiteral("k"));
    suite->set(QStringLiteral("v"), QStringLiteral("k")); // equal value: no change
    EXPECT_EQ(changed.count(), 1);
    // An invalid QVariant removes the key, and that counts as a change: the count goes from 1 to
    // 2.
    suite->set(QVariant(), QStringLiteral("k"));
    EXPECT_FALSE(suite->object(QStringLiteral("k")));
    EXPECT_EQ(changed.count(), 2);
    // A QPointF is no property list value. The refusal shows in the return value, and the key
    // stays absent rather than holding a converted form.
    EXPECT_FALSE(suite->set(QVariant::fromValue(QPointF(1, 2)), QStringLiteral("point")));
    EXPECT_FALSE(suite->object(QStringLiteral("point")));
}

TEST_F(DefaultsTest, FilesArePrivateToTheUser) {
    suite->set(QStringLiteral("secret-ish"), QStringLiteral("k"));
    // The file must exist before its permissions are read: QFileInfo reports none for a missing
    // file, and the check would then pass without testing anything.
    suite->synchronize();
    const QFileInfo file(suite->filePath());
    // Qt keeps one hexadecimal digit for each class of user, so 0x0077 covers read, write and
    // execute for group and others. The folder is held to the same rule as the file.
    EXPECT_EQ(file.permissions() & 0x0077, 0) << "group/other can read the suite";
    EXPECT_EQ(QFileInfo(file.path()).permissions() & 0x0077, 0);
}

// A suite name becomes part of a path, so an empty name, a separator or a leading dot yields no
// suite. Callers get a null pointer and have to check for it.
TEST_F(DefaultsTest, InvalidSuiteNamesAreRefused) {
    for (const QString& name :
         {QString(), QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(".hidden")})
        EXPECT_EQ(Defaults::suite(name), nullptr) << name.toStdString();
}

TEST_F(DefaultsTest, CorruptFileReadsAsEmptyAndIsReplacedOnWrite) {
    // Nothing has been written in this test yet, so the folder may not exist, and opening the file
    // would fail without it.
    QDir().mkpath(QFileInfo(suite->filePath()).path());
    QFile file(suite->filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garbage");
    file.close();
    EXPECT_FALSE(suite->object(QStringLiteral("k")));
    suite->set(1, QStringLiteral("k"));
    suite->synchronize();
    // A second instance has only the file to go by, so reading 1 here shows that the garbage was
    // replaced by a readable file.
    EXPECT_EQ(Defaults(suiteName, suite->filePath()).integer(QStringLiteral("k")), 1);
}

// Only what the suite writes is read back: Qt's reader of other types trusts a damaged file's
// lengths (the last case once crashed the reader).
TEST_F(DefaultsTest, AFileHoldingOtherTypesReadsAsEmpty) {
    // Lays out a file by hand: two 32-bit words, then a map with the value under "k". The fixed
    // stream version keeps the bytes the same whatever Qt version runs the test.
    const auto fileOf = [](const QVariant& value) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << quint32(0x43564446) << quint32(1) << QVariantMap{{QStringLiteral("k"), value}};
        return bytes;
    };
    // Starts one level deep and is wrapped 100 times, which makes 101 nested lists.
    QVariantList deep{1};
    for (int i = 0; i < 100; ++i)
        deep = QVariantList{QVariant(deep)};
    const QByteArray damaged =
        QByteArray::fromBase64("Q1ZERgAAAAEAAAAJAAAABh5iAGkAZwAAAAYAfjfkPIgAdZwAAAAQAG4AZQBn////"
                               "BgBpAHYAZQAAAAYA/jfkPIgAdZwAAAAQAGkAbgBmAGkA"
                               "bgBpAHQAZQAAAA0G8AAAfwAAAAAAAAAABgBuAGEAbgAAAAYAf/"
                               "gAAAAAAAAAAAAQAGYAcgBhAGMAdABpAG8AbgAAAAYAQAWZmZmZmZoAAAAK"
                               "/wBjAG8AdQBuAHQAAAAEAAAAAAAAAACaAAAACgBjAG8AdQBuAHQAAJc/ZEA=");
    for (const QByteArray& bytes :
         {fileOf(QBitArray(3, true)), fileOf(QPoint(1, 2)), fileOf(QVariant(deep)), damaged}) {
        QDir().mkpath(QFileInfo(suite->filePath()).path());
        QFile file(suite->filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Opened only after the bytes are in place, so this reader has no earlier state to fall
        // back on. The whole dictionary must be empty, not just the bad key missing.
        const Defaults reader(suiteName, suite->filePath());
        EXPECT_TRUE(reader.dictionaryRepresentation().isEmpty()) << bytes.toHex().left(80).toStdString();
    }
    // A list nested as deep as a person could want still reads.
    suite->set(QVariantList{QVariantList{QVariantList{1}}}, QStringLiteral("k"));
    suite->synchronize();
    EXPECT_EQ(Defaults(suiteName, suite->filePath()).array(QStringLiteral("k")),
              QVariantList{QVariantList{QVariantList{1}}});
}

TEST_F(DefaultsTest, AnotherProcessSeesWritesAndItsWritesAreSeen) {
    suite->set(QStringLiteral("from-test"), QStringLiteral("ours"));
    suite->synchronize();
    // The peer prints what it finds under the key. It reads the file, which is why synchronize()
    // has to come first.
    EXPECT_EQ(runPeer({QStringLiteral("defaults-get"), suiteName, QStringLiteral("ours")}), "from-test");

    QSignalSpy changed(suite, &Defaults::changed);
    runPeer(
        {QStringLiteral("defaults-set"), suiteName, QStringLiteral("theirs"), QStringLiteral("from-peer")});
    // There is no reload call: a plain read must pick up the peer's write. Our own key must
    // survive it too, so a writer has to merge its change into the file instead of replacing the
    // contents with what it knows.
    EXPECT_EQ(suite->string(QStringLiteral("theirs")), QStringLiteral("from-peer"));
    EXPECT_EQ(suite->string(QStringLiteral("ours")), QStringLiteral("from-test"));
    EXPECT_EQ(changed.count(), 1);
}

// Six peers and this process write twelve different keys at about the same time. A writer that
// loaded the file, changed its copy and saved it without holding the lock throughout could drop a
// key written in between, and one of the final reads would miss it.
TEST_F(DefaultsTest, ConcurrentWritersOfDifferentKeysLoseNothing) {
    constexpr int kPeers = 6;
    std::vector<std::unique_ptr<QProcess>> peers;
    for (int i = 0; i < kPeers; ++i)
        peers.push_back(startPeer({QStringLiteral("defaults-set"), suiteName, QStringLiteral("peer%1").arg(i),
                                   QString::number(i)}));
    for (int i = 0; i < kPeers; ++i)
        suite->set(i, QStringLiteral("local%1").arg(i));
    // Every peer must have exited before the values are read, or a key that is merely late would
    // look lost.
    for (auto& peer : peers) {
        ASSERT_TRUE(peer->waitForFinished(30000));
        EXPECT_EQ(peer->exitCode(), 0);
    }
    for (int i = 0; i < kPeers; ++i) {
        EXPECT_EQ(suite->string(QStringLiteral("peer%1").arg(i)), QString::number(i));
        EXPECT_EQ(suite->integer(QStringLiteral("local%1").arg(i)), i);
    }
}

// A program's last changes are on disk once its application object has gone, even when another
// process holds the file for a while: nothing is left to a writer racing the process's end.
TEST_F(DefaultsTest, PendingChangesReachTheDiskBeforeTheApplicationObjectGoes) {
    QDir().mkpath(QFileInfo(suite->filePath()).path());
    QLockFile held(suite->filePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(1000));
    auto peer = startPeer({QStringLiteral("defaults-set-and-quit"), suiteName, QStringLiteral("last"),
                           QStringLiteral("words")});
    // The result is ignored on purpose. This gives the peer up to 1.5 seconds to run into the held
    // lock before the lock is released; the wait that must succeed comes after.
    peer->waitForFinished(1500);
    held.unlock();
    ASSERT_TRUE(peer->waitForFinished(30000));
    EXPECT_EQ(peer->readAllStandardOutput().trimmed(), "on-disk");
    EXPECT_EQ(suite->string(QStringLiteral("last")), QStringLiteral("words"));
}

TEST_F(DefaultsTest, TakingAKeyReturnsItOnceAndLeavesTheOthers) {
    runPeer({QStringLiteral("defaults-set"), suiteName, QStringLiteral("slot"), QStringLiteral("from-peer")});
    suite->set(true, QStringLiteral("other"));
    QSignalSpy changed(suite, &Defaults::changed);

    EXPECT_EQ(suite->takeObject(QStringLiteral("slot")), QVariant(QStringLiteral("from-peer")));
    // A second take finds nothing, and neither does a take of a key that was never set. Neither
    // emits changed, so the count stays at 1.
    EXPECT_FALSE(suite->takeObject(QStringLiteral("slot")));
    EXPECT_FALSE(suite->takeObject(QStringLiteral("never-set")));
    EXPECT_EQ(changed.count(), 1);
    // No synchronize() was called, so this read relies on the take having carried the pending
    // write of "other" to the file along with the removal.
    EXPECT_TRUE(Defaults(suiteName, suite->filePath()).boolean(QStringLiteral("other")));
    EXPECT_EQ(runPeer({QStringLiteral("defaults-get"), suiteName, QStringLiteral("slot")}), "");
}

// While another process holds the suite, a take and a synchronize on the main thread wait with the
// event loop turning, and then do what the blocking ones do: what this process changed before
// reaches the file first, and the key is taken once.
TEST_F(DefaultsTest, WaitsForAHeldSuiteWhileTheEventLoopTurns) {
    runPeer({QStringLiteral("defaults-set"), suiteName, QStringLiteral("slot"), QStringLiteral("from-peer")});
    suite->set(QStringLiteral("mine"), QStringLiteral("earlier"));
    QDir().mkpath(QFileInfo(suite->filePath()).path());
    QLockFile other(suite->filePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    // Set while the lock is held, so this change can't be in the file yet when the waiting starts.
    suite->set(QStringLiteral("also mine"), QStringLiteral("later"));
    // Attached after both writes, so the single change expected at the end is the removal by the
    // take.
    QSignalSpy changed(suite, &Defaults::changed);

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    std::optional<QVariant> taken;
    bool synchronized = false;
    const QList<Step> steps = {
        {"take", [&] { taken = corvane::test::await(suite->takeObjectWhenFree(QStringLiteral("slot"))); }},
        {"synchronize", [&] { synchronized = corvane::test::await(suite->synchronizeWhenFree()); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The first step uses the lock taken above. Its timer releases that lock, so the following
        // step has to take it again to have something to wait for.
        if (step.name != std::string("take")) {
            ASSERT_TRUE(other.tryLock(0));
        }
        // The other holder lets go only from a timer: a wait that blocked the thread would never
        // see it and end in the busy failure.
        int turns = 0;
        // With an interval of zero the timer fires whenever the event loop turns. The third tick
        // releases the lock and later ones only count, so three or more turns show that the
        // waiting call kept the loop running.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            EXPECT_EQ(suite->string(QStringLiteral("later")), QStringLiteral("also mine")) << "reads go on";
            if (++turns == 3)
                other.unlock();
        });
        ticker.start(0);
        step.run();
        EXPECT_GE(turns, 3);
    }
    EXPECT_EQ(taken, QVariant(QStringLiteral("from-peer")));
    EXPECT_TRUE(synchronized);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(runPeer({QStringLiteral("defaults-get"), suiteName, QStringLiteral("slot")}), "");
    EXPECT_EQ(runPeer({QStringLiteral("defaults-get"), suiteName, QStringLiteral("earlier")}), "mine");
    EXPECT_EQ(runPeer({QStringLiteral("defaults-get"), suiteName, QStringLiteral("later")}), "also mine");
}

// A suite held past the bound ends the wait as the blocking calls end theirs: nothing is taken and
// the key stays for the next take; a synchronize says it did not reach the file, and the changes
// are not lost.
TEST_F(DefaultsTest, ASuiteHeldPastTheBoundTakesNothingAndLosesNothing) {
    suite->set(QStringLiteral("waiting"), QStringLiteral("slot"));
    suite->synchronize();
    QDir().mkpath(QFileInfo(suite->filePath()).path());
    QLockFile other(suite->filePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    suite->set(QStringLiteral("pending"), QStringLiteral("change"));

    // The 50 ms bound runs out while the lock is held. An empty result here means "not taken", not
    // that the key is absent, as the reads below show.
    EXPECT_FALSE(corvane::test::await(
        suite->takeObjectWhenFree(QStringLiteral("slot"), std::chrono::milliseconds(50))));
    EXPECT_FALSE(corvane::test::await(suite->synchronizeWhenFree(std::chrono::milliseconds(50))));
    EXPECT_EQ(suite->string(QStringLiteral("slot")), QStringLiteral("waiting"));
    EXPECT_EQ(suite->string(QStringLiteral("change")), QStringLiteral("pending"));

    other.unlock();
    EXPECT_EQ(corvane::test::await(suite->takeObjectWhenFree(QStringLiteral("slot"))),
              QVariant(QStringLiteral("waiting")));
    // The peer finds the change without a further synchronize(): the take that succeeded wrote
    // what was pending first.
    EXPECT_EQ(runPeer({QStringLiteral("defaults-get"), suiteName, QStringLiteral("change")}), "pending");
}

TEST_F(DefaultsTest, WritesAreSeenAtOnceAndReachTheFileWithoutTheWriterWaiting) {
    QSignalSpy changed(suite, &Defaults::changed);
    for (int i = 0; i < 50; ++i)
        suite->set(i, QStringLiteral("n"));
    suite->set(QStringLiteral("kept"), QStringLiteral("other"));
    suite->removeObject(QStringLiteral("other"));
    suite->set(true, QStringLiteral("flag"));
    suite->set(true, QStringLiteral("flag")); // the same value again changes nothing

    EXPECT_EQ(suite->integer(QStringLiteral("n")), 49);
    EXPECT_FALSE(suite->object(QStringLiteral("other")));
    EXPECT_EQ(suite->dictionaryRepresentation(),
              (QVariantMap{{QStringLiteral("n"), qint64(49)}, {QStringLiteral("flag"), true}}));
    // The loop stores 0 to 49, each different from the value before, which makes 50 changes.
    // Setting "other", removing it and setting the flag add three, and the repeated flag adds
    // none: 53.
    EXPECT_EQ(changed.count(), 53);

    suite->synchronize();
    const Defaults reader(suiteName, suite->filePath());
    EXPECT_EQ(reader.dictionaryRepresentation(),
              (QVariantMap{{QStringLiteral("n"), qint64(49)}, {QStringLiteral("flag"), true}}));
    EXPECT_EQ(runPeer({QStringLiteral("defaults-get"), suiteName, QStringLiteral("n")}), "49");
}

TEST_F(DefaultsTest, ASuiteGoingAwayWritesWhatIsPending) {
    const QString path = suite->filePath() + QStringLiteral(".own");
    {
        // The instance has a path of its own, apart from the shared suite's file. The end of the
        // scope is the only thing that makes it write, since synchronize() is not called.
        Defaults own(suiteName, path);
        own.set(QStringLiteral("v"), QStringLiteral("k"));
    }
    EXPECT_EQ(Defaults(suiteName, path).string(QStringLiteral("k")), QStringLiteral("v"));
    QFile::remove(path);
}

// A process whose home moves (each test of a program has its own) finds a suite where every other
// process now looks for it; the suite of the earlier home stays as it was.
TEST(DefaultsSuites, ASuiteIsTheOneInTheStorageFolderOfNow) {
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    const QString name = QStringLiteral("group.test.moving");
    // This pointer is used again after the storage folder has moved away and back, so looking up a
    // suite elsewhere must not destroy or redirect it.
    Defaults* first = Defaults::suite(name);
    ASSERT_NE(first, nullptr);
    first->set(1, QStringLiteral("k"));
    first->synchronize();

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(elsewhere.path()));
    Defaults* moved = Defaults::suite(name);
    ASSERT_NE(moved, nullptr);
    // The same name in another folder gives another object, so suites are told apart by where they
    // are stored as well as by name.
    EXPECT_NE(moved, first);
    EXPECT_TRUE(moved->filePath().startsWith(elsewhere.path()));
    EXPECT_FALSE(moved->object(QStringLiteral("k")));

    qputenv("XDG_CONFIG_HOME", before);
    EXPECT_EQ(Defaults::suite(name), first);
    EXPECT_EQ(first->integer(QStringLiteral("k")), 1);
}
