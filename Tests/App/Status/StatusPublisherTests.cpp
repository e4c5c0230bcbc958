/*
 * Checks when the status publisher writes the shared status, when it asks for a widget reload and
 * when it only tells its listener. The fixture seeds a connected model and hands the publisher
 * callbacks that record, so a test changes the model, runs the queued publish with settle() and
 * reads the three records. Time moves only through the fixture's clock, which makes the one-minute
 * limit on counter writes exact. The last test replaces the recording callbacks with the real
 * store and bus.
 */
#include "../Model/ModelFixture.h"

#include "Status/StatusPublisher.h"

#include "Coding/ReferenceDate.h"
#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "SharedStatusStore.h"

#include "TestPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>
#include <QTimer>

namespace corvane::test {
namespace {

const QDateTime kSince(QDate(2026, 5, 1), QTime(7, 30), Qt::UTC);

// The exit address is the same in each of these statuses, so two of them differ in their byte
// counts alone.
TunnelStatus counting(quint64 received, quint64 sent = 100) {
    TunnelStatus status;
    status.exitIP = QStringLiteral("203.0.113.5");
    status.bytesReceived = received;
    status.bytesSent = sent;
    return status;
}

struct Publish {
    SharedStatus status;
    bool kindChanged;
};

class StatusPublisherTest : public ModelTest {
protected:
    // Makes the publisher but does not start it, so a test can change the model first and see that
    // nothing goes out. The counters begin at 1000 received and 100 sent, the baseline for the
    // later comparisons.
    StatusPublisherTest() {
        AppModel::Seed s = registeredPaid();
        s.state = ConnectionState::connected(kSince);
        s.target = at("gb-lon");
        s.status = counting(1000);
        model->seed(s);
        publisher = makePublisher();
    }

    std::unique_ptr<StatusPublisher> makePublisher() {
        auto made = std::make_unique<StatusPublisher>(
            *model, StatusPublisher::standardWords(), [this](const SharedStatus& s) { writes.append(s); },
            [this] { ++reloads; }, clock);
        made->setOnPublish([this](const SharedStatus& s, bool kindChanged) {
            publishes.append({s, kindChanged});
        });
        return made;
    }
    // Runs the publishes that the changes so far have queued.
    void settle() { QCoreApplication::sendPostedEvents(publisher.get(), QEvent::MetaCall); }
    // Takes the publish of the start itself out of the records, so that what a test counts
    // afterwards comes from its own changes.
    void startAndForget() {
        publisher->start();
        writes.clear();
        reloads = 0;
        publishes.clear();
    }

    QList<SharedStatus> writes;
    int reloads = 0;
    QList<Publish> publishes;
    // Declared after the records its callbacks fill, so it is destroyed before them.
    std::unique_ptr<StatusPublisher> publisher;
};

TEST_F(StatusPublisherTest, TheFirstStartWritesAndReloadsAndASecondStartAddsNoChain) {
    publisher->start();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(writes[0].kind, SharedStatus::Kind::protected_);
    EXPECT_EQ(writes[0].title, QStringLiteral("Protected"));
    // The status carries a fixed date and not the clock's time, which is kept apart in
    // lastWrite(). Two statuses therefore do not differ just because time has passed.
    EXPECT_EQ(writes[0].updatedAt, coding::ReferenceDate::distantPast());
    EXPECT_EQ(publisher->last(), writes[0]);
    EXPECT_EQ(publisher->lastWrite(), clock.now());
    ASSERT_EQ(publishes.size(), 1);
    EXPECT_TRUE(publishes[0].kindChanged);

    // One publish from the first start and one for the target change make 2; a second chain would
    // add a third.
    publisher->start();
    model->setTarget(at("de-fra"));
    settle();
    EXPECT_EQ(publishes.size(), 2);
    EXPECT_EQ(writes.size(), 2);
}

TEST_F(StatusPublisherTest, ChangesInOneTurnLeadToOnePublishAndNothingBeforeStart) {
    model->setTarget(at("de-fra"));
    settle();
    EXPECT_TRUE(publishes.isEmpty());

    startAndForget();
    model->setTarget(at("ng-lag"));
    model->setExitCheck(ExitIP{.ip = QStringLiteral("192.0.2.1")});
    model->setPhase(AppModel::Phase::needsPermission);
    // Pins change in the preferences and not in the model, yet they have to join the same publish.
    preferences->setPinnedDedicatedIPs({QStringLiteral("d-9")});
    EXPECT_TRUE(publishes.isEmpty()); // nothing until the event loop turns
    settle();
    ASSERT_EQ(publishes.size(), 1);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(reloads, 1);
    // The exit check was set after the target and both are in the single write, so the status is
    // built when the queued publish runs and not at the first change.
    EXPECT_EQ(writes[0].ip, QStringLiteral("192.0.2.1"));
    EXPECT_EQ(writes[0].next->id, QStringLiteral("location:ng-lag"));
}

TEST_F(StatusPublisherTest, AnUnchangedStatusWritesNothingButIsStillTold) {
    startAndForget();
    TunnelStatus same = counting(1000);
    same.lastHandshake = kSince; // not shown by the widgets
    model->setTunnelStatus(same);
    settle();
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(reloads, 0);
    ASSERT_EQ(publishes.size(), 1);
    EXPECT_FALSE(publishes[0].kindChanged);
}

TEST_F(StatusPublisherTest, CountersAloneAreWrittenOnceAMinuteWithoutAReload) {
    startAndForget();
    // startAndForget() empties the records but leaves the publisher's own write time, from which
    // the minute is counted.
    const QDateTime firstWrite = publisher->lastWrite();

    // 30 s after the first write is too early, and the counters held back do not move lastWrite().
    // Another 30 s makes exactly 60, which is enough. The write then carries the newest counters,
    // 3000, and 2000 is never written.
    clock.advance(std::chrono::seconds(30));
    model->setTunnelStatus(counting(2000));
    settle();
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(publisher->lastWrite(), firstWrite);

    clock.advance(std::chrono::seconds(30));
    model->setTunnelStatus(counting(3000, 300));
    settle();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(writes[0].bytesReceived, 3000u);
    EXPECT_EQ(writes[0].bytesSent, 300u);
    EXPECT_EQ(publisher->lastWrite(), clock.now());

    // Something else changing with the counters goes out at once, with a reload.
    clock.advance(std::chrono::seconds(1));
    // Only one second has passed since the last write, so 4000 gets out because the target changed
    // in the same turn.
    model->setTunnelStatus(counting(4000));
    model->setTarget(at("de-fra"));
    settle();
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(writes[1].bytesReceived, 4000u);
}

TEST_F(StatusPublisherTest, WhileOffOrFailedOnlyShownFieldsWrite) {
    // Switched off before the start, so that the first write is already an off status and later
    // ones are compared with that.
    model->setMachine(ConnectionMachine(ConnectionState::disconnected(), clock.now()));
    startAndForget();
    // Five minutes is well past the one-minute limit, so the limit cannot be what holds this write
    // back.
    clock.advance(std::chrono::minutes(5));
    model->setTunnelStatus(counting(9000)); // held counters are not shown while off
    settle();
    EXPECT_TRUE(writes.isEmpty());

    model->setMachine(
        ConnectionMachine(ConnectionState::failed(FailureReason::handshakeTimeout), clock.now()));
    settle();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(writes[0].kind, SharedStatus::Kind::actionNeeded);
    EXPECT_EQ(writes[0].title, QStringLiteral("Action needed"));
    EXPECT_EQ(writes[0].note, message(FailureReason::handshakeTimeout));
    ASSERT_EQ(publishes.size(), 2);
    EXPECT_FALSE(publishes[0].kindChanged);
    EXPECT_TRUE(publishes[1].kindChanged);
}

TEST_F(StatusPublisherTest, AGonePublisherEndsTheChain) {
    startAndForget();
    model->setTarget(at("de-fra"));
    // The publish is already queued for this object. Qt drops the posted events of a destroyed
    // QObject, so processEvents() finds nothing left to run.
    publisher.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(writes.isEmpty());
}

// Through the real app group and session bus, as the application wires it: a widget that reads the
// moment it hears the reload finds the new status, also when its own read held the file meanwhile.
TEST_F(StatusPublisherTest, ASecondProcessReadingAtTheReloadFindsWhatWasWritten) {
    platform::Defaults* suite = SharedStatusStore::defaults();
    ASSERT_NE(suite, nullptr) << "the test programs' Info.json names an app group";
    // Clears a status stored earlier, so that the peer cannot read an old one and pass it off as
    // the new.
    suite->removeObject(SharedStatusStore::key);
    suite->synchronize();
    auto& center = platform::DarwinNotificationCenter::shared();
    ASSERT_TRUE(center.isAvailable());
    // The suite was opened in an earlier test's home; the peer looks where it is.
    QDir configHome = QFileInfo(suite->filePath()).dir();
    // The suite's file lies one directory below the config home, so the path has to go up a level
    // before it is exported.
    configHome.cdUp();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));

    // The widget host reads at once when the reload arrives, as it does.
    std::optional<QByteArray> readAtReload;
    // The center is shared and outlives the test. With this local object as their context, the
    // connection and the timer below end when the test returns and cannot reach its dead locals.
    QObject reader;
    QObject::connect(&center, &platform::DarwinNotificationCenter::posted, &reader, [&](const QString& name) {
        // Only the first reload is read: a later read could find the right status even if the
        // first had come too early.
        if (name == SharedStatusStore::reloadNotification && !readAtReload)
            readAtReload = runPeer({QStringLiteral("shared-status")});
    });
    // Another process holds the file for a moment when the status changes.
    QLockFile held(suite->filePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    // The timer needs a running event loop to free the file. The wait of up to 10 s below turns
    // the loop and leaves ample room for this one second.
    QTimer::singleShot(1000, &reader, [&held] { held.unlock(); });

    StatusPublisher live(*model, StatusPublisher::standardWords(), StatusPublisher::storeWrite(),
                         StatusPublisher::busReload(), clock);
    live.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAtReload.has_value(); }, 10000)) << "no reload arrived";
    EXPECT_EQ(coding::decodeJsonBytes<SharedStatus>(*readAtReload, coding::platformDefaultCoding),
              live.last());
    EXPECT_EQ(live.last()->kind, SharedStatus::Kind::protected_);
    EXPECT_EQ(live.last()->connectedSince, kSince);
}

} // namespace
} // namespace corvane::test
