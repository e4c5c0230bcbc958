/*
 * Tests the bridge that carries widget requests to the tunnel model and publishes the model's
 * status back. A request waits in one slot of a shared store; the bridge takes it out once the
 * model is ready, checks it, and has the model connect, switch or disconnect. Most tests fill the
 * slot and call handlePendingRequest themselves, while the last one has a second process post and
 * announce requests. Commands and status run asynchronously, so results are awaited with
 * eventually or after drainCommands.
 */
#include "../Model/TunnelModelFixture.h"

#include "AwaitTask.h"
#include "LogCapture.h"
#include "TestPeer.h"

#include "Shell/WidgetBridge.h"

#include "CenterListening.h"
#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Defaults/Defaults.h"
#include "SharedStatusStore.h"
#include "WidgetRequest.h"
#include "WidgetRequestInbox.h"

#include <QDir>
#include <QFileInfo>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

const QDateTime since(QDate(2026, 5, 1), QTime(7, 30), Qt::UTC);

class WidgetBridgeTest : public TunnelModelTest {
protected:
    // The inbox is a file in the test's own directory, so requests from other tests or a real
    // widget cannot get in. The model starts out with de-fra as its target.
    WidgetBridgeTest() {
        inbox = std::make_unique<platform::Defaults>(QStringLiteral("test.widgetbridge"),
                                                     dir.filePath(QStringLiteral("group.json")));
        seedAt(at("de-fra"));
    }

    // Without a center the bridge hears no announcements, so a test must call
    // handlePendingRequest. The callbacks write to the fixture, which has to outlive the bridge.
    std::unique_ptr<WidgetBridge> makeBridge(platform::DarwinNotificationCenter* center = nullptr) {
        return std::make_unique<WidgetBridge>(
            *model, WidgetBridge::Wiring{[this](const SharedStatus& status) { written.append(status); },
                                         [this] { ++reloads; }, inbox.get(), center, &clock});
    }

    std::unique_ptr<platform::Defaults> inbox;
    QList<SharedStatus> written;
    int reloads = 0;
};

struct DroppedCase {
    const char* name;
    // Puts the request in the slot; the time passed in is the one the bridge will judge its age
    // by.
    std::function<void(platform::Defaults*, const QDateTime&)> leave;
    const char* logged;
};

// Only a request that reads, is fresh and names a usable place reaches the tunnel.
TEST_F(WidgetBridgeTest, BadRequestsAreDroppedAndLoggedWithTheTunnelUntouched) {
    const QList<DroppedCase> cases = {
        {"stale",
         [](platform::Defaults* d, const QDateTime& now) {
             // A request 60 seconds old is already too old.
             WidgetRequestInbox::post(WidgetRequest::connect(), d, now.addSecs(-60));
         },
         "widget request dropped"},
        {"dated ahead",
         [](platform::Defaults* d, const QDateTime& now) {
             // A date 6 seconds ahead is refused as well, so a request cannot stay fresh longer by
             // being dated in the future.
             WidgetRequestInbox::post(WidgetRequest::connect(), d, now.addSecs(6));
         },
         "widget request dropped"},
        {"malformed",
         [](platform::Defaults* d, const QDateTime&) {
             // Written straight into the slot, since post would produce text that reads.
             d->set(QStringLiteral("{not json"), WidgetRequestInbox::key);
         },
         "widget request dropped"},
        {"unknown place",
         [](platform::Defaults* d, const QDateTime& now) {
             // Well formed and fresh, so it passes the earlier checks and fails at the place,
             // which is why the log shows the message meant for the user.
             WidgetRequestInbox::post(WidgetRequest::connect(QStringLiteral("location:zz-gone")), d, now);
         },
         "That location isn't available. Choose another in CorvaneVPN."},
    };
    const std::unique_ptr<WidgetBridge> bridge = makeBridge();
    bridge->start();
    for (const DroppedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case: three cases expect the same text, and an earlier line would
        // otherwise satisfy a later one.
        LogCapture log;
        c.leave(inbox.get(), clock.now());
        bridge->handlePendingRequest();
        EXPECT_FALSE(inbox->object(WidgetRequestInbox::key)) << "the slot is emptied";
        ASSERT_TRUE(eventually(
            [&] { return log.lines().join(QLatin1Char('\n')).contains(QLatin1String(c.logged)); }));
        // Lets queued commands finish first; otherwise the empty call list would prove nothing.
        drainCommands();
        EXPECT_TRUE(tunnel->calls.isEmpty());
        EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
        EXPECT_EQ(model->target(), at("de-fra"));
    }
}

TEST_F(WidgetBridgeTest, ARequestWaitsForTheModelToBeReadyAndRunsOnce) {
    model->setPhase(AppModel::Phase::launching);
    const std::unique_ptr<WidgetBridge> bridge = makeBridge();
    bridge->start();
    bridge->start(); // nothing the second time
    WidgetRequestInbox::post(WidgetRequest::connect(QStringLiteral("location:ng-lag")), inbox.get(),
                             clock.now());
    // While the model is launching, the request is neither run nor removed.
    bridge->handlePendingRequest();
    EXPECT_TRUE(inbox->object(WidgetRequestInbox::key)) << "kept until ready";

    // The change of phase alone makes the bridge take the request; nothing else calls it here.
    model->setPhase(AppModel::Phase::ready);
    EXPECT_FALSE(inbox->object(WidgetRequestInbox::key));
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    EXPECT_EQ(model->target(), at("ng-lag"));
    bridge->handlePendingRequest(); // a second notice for the same request finds nothing
    drainCommands();
    // One start in all, despite the second start of the bridge and the repeated notice.
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start ng-lag")});
}

TEST_F(WidgetBridgeTest, TheStatusIsPublishedWithTheBridgesWords) {
    const std::unique_ptr<WidgetBridge> bridge = makeBridge();
    bridge->start();
    model->handle(ConnectionEvent::connectRequested());
    model->handle(ConnectionEvent::failed(FailureReason::freePoolFull));
    // Other statuses may be written on the way, so this waits until the newest one has the
    // expected title.
    ASSERT_TRUE(eventually(
        [&] { return !written.isEmpty() && written.constLast().title == QStringLiteral("Action needed"); }));
    EXPECT_EQ(written.constLast().note, message(FailureReason::freePoolFull));
    EXPECT_GT(reloads, 0);
}

// The whole road: another process leaves a request and announces it on the session bus; the
// running model acts on it and the shared status shows it.
TEST_F(WidgetBridgeTest, ASecondProcessConnectsSwitchesAndDisconnects) {
    platform::Defaults* group = SharedStatusStore::defaults();
    ASSERT_NE(group, nullptr) << "the test programs' Info.json names an app group";
    auto& center = platform::DarwinNotificationCenter::shared();
    ASSERT_TRUE(center.isAvailable());
    ASSERT_TRUE(listening(center));
    // A request left by an earlier run would be acted on, so the slot is emptied and saved before
    // the bridge starts.
    group->removeObject(WidgetRequestInbox::key);
    group->synchronize();
    // Goes from the store's file up past its directory: for /c/app/group.json this gives /c. The
    // peer processes inherit it as their configuration directory and so find the same file.
    QDir configHome = QFileInfo(group->filePath()).dir();
    configHome.cdUp();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));

    // Unlike makeBridge, this uses the real shared store, the real status writer and the
    // notification center; the clock is still the manual one.
    WidgetBridge bridge(*model,
                        WidgetBridge::Wiring{StatusPublisher::storeWrite(), [] {}, group, &center, &clock});
    bridge.start();
    // The peers date their requests by the test's clock. With the real time, the bridge would find
    // them stale or dated ahead.
    const QString stamp = QString::number(clock.now().toMSecsSinceEpoch());

    runPeer({QStringLiteral("widget-request"), stamp, QStringLiteral("connect")});
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    // The request names no place, so the current target is used.
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start de-fra")});

    // Marks the tunnel as connected, so the next request is a switch and not a first connect.
    model->handle(ConnectionEvent::firstHandshake(since));
    runPeer({QStringLiteral("widget-request"), stamp, QStringLiteral("connect"),
             QStringLiteral("location:ng-lag")});
    // Looks for the new start among the calls, because a switch may involve others.
    ASSERT_TRUE(eventually([&] { return tunnel->calls.contains(QStringLiteral("start ng-lag")); }));

    runPeer({QStringLiteral("widget-request"), stamp, QStringLiteral("disconnect")});
    ASSERT_TRUE(eventually([&] { return model->connectionState() == ConnectionState::disconnected(); }));
    ASSERT_TRUE(eventually([&] {
        // The status is read back through another process, and repeatedly, because it may be
        // published after the model's state has changed.
        group->synchronize();
        const auto shared = coding::decodeJsonBytes<SharedStatus>(runPeer({QStringLiteral("shared-status")}),
                                                                  coding::platformDefaultCoding);
        return shared.kind == SharedStatus::Kind::off;
    }));
    // Requests and status pass through a file only its owner may read or write.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(group->filePath()).permissions() & others);
}

} // namespace
} // namespace corvane::test
