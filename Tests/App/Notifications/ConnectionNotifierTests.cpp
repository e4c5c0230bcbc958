// Which changes of the connection the person hears about, in which words, and how they are posted.

#include "NotificationCenterFixture.h"

#include "Notifications/ConnectionNotifier.h"

#include "Problems/FailureReason.h"
#include "Support/ManualClock.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::notificationstest;
using S = ConnectionState;
using Message = ConnectionNotifier::Message;

namespace {

// The one time from which connection starts and expected drop times are worked out, so no test
// depends on the real clock.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// One row of the table: the change, whether the application is in front, the place if known, and
// the notice expected. An empty `expected` means that the person hears nothing.
struct Change {
    const char* name;
    S from;
    S to;
    bool appActive;
    std::optional<QString> place;
    std::optional<Message> expected;
};

Message notice(const char* title, const QString& body) {
    return {QString::fromUtf8(title), body};
}

} // namespace

// Failures are told from connecting, connected and reconnecting, whether or not the application is
// in front, but not from off or from an earlier failure. Drops and recoveries are told in front as
// well. Only connecting to connected depends on it: in the background it gives "You're protected
// through Berlin, Germany.", in front nothing. A change that the person asked for, such as a
// disconnect, stays silent.
TEST(ConnectionNotifierMessage, NoticesFollowTheTableOfChanges) {
    const S off = S::disconnected();
    const S connecting = S::connecting();
    const S connected = S::connected(kNow);
    const S reconnecting = S::reconnecting();
    const S failed = S::failed(FailureReason::handshakeTimeout);
    // The expected body is taken from the same title() text that names the reason elsewhere, so
    // rewording a reason does not break the table. The place plays no part in it.
    const QString reason = title(FailureReason::handshakeTimeout);
    const QString berlin = QStringLiteral("Berlin, Germany");
    const QList<Change> changes = {
        {"connecting to failed", connecting, failed, true, berlin, notice("VPN not connected", reason)},
        {"connected to failed", connected, failed, false, std::nullopt, notice("VPN not connected", reason)},
        {"reconnecting to failed", reconnecting, S::failed(FailureReason::noNetwork), false, berlin,
         notice("VPN not connected", title(FailureReason::noNetwork))},
        {"off to failed", off, failed, false, berlin, std::nullopt},
        {"failed to failed", failed, S::failed(FailureReason::noNetwork), false, berlin, std::nullopt},
        {"connected in the background", connecting, connected, false, berlin,
         notice("Connected", QStringLiteral("You're protected through Berlin, Germany."))},
        {"connected without a place", connecting, connected, false, std::nullopt,
         notice("Connected", QStringLiteral("You're protected."))},
        {"connected in front", connecting, connected, true, berlin, std::nullopt},
        {"dropped in front", connected, reconnecting, true, berlin,
         notice("Connection dropped",
                QStringLiteral("Reconnecting through Berlin, Germany. Your traffic waits until it's back."))},
        {"dropped without a place", connected, reconnecting, false, std::nullopt,
         notice("Connection dropped", QStringLiteral("Reconnecting. Your traffic waits until it's back."))},
        {"back in front", reconnecting, connected, true, QStringLiteral("Smart location"),
         notice("Reconnected", QStringLiteral("You're protected again through Smart location."))},
        {"back without a place", reconnecting, connected, false, std::nullopt,
         notice("Reconnected", QStringLiteral("You're protected again."))},
        {"disconnect while connected", connected, off, false, berlin, std::nullopt},
        {"disconnect while connecting", connecting, off, false, berlin, std::nullopt},
        {"connecting to reconnecting", connecting, reconnecting, false, berlin, std::nullopt},
        {"off to connecting", off, connecting, false, berlin, std::nullopt},
        {"failed to connecting", failed, connecting, false, berlin, std::nullopt},
        {"failed to connected", failed, connected, false, berlin, std::nullopt},
        {"connected again", connected, S::connected(kNow.addSecs(5)), false, berlin, std::nullopt},
    };
    for (const Change& change : changes) {
        bool active = change.appActive;
        // A new notifier for each row, because message() remembers a drop and rows must not affect
        // each other. Choosing the words needs no notification centre, so none is given.
        ConnectionNotifier notifier([&active] { return active; }, nullptr);
        EXPECT_EQ(notifier.message(change.from, change.to, change.place), change.expected) << change.name;
    }
}

// Counts calls of the callback rather than looking at the notices. The three changes that are told
// in either case must not ask at all.
TEST(ConnectionNotifierMessage, TheApplicationIsAskedWhetherItIsInFrontOnlyForTheFirstConnection) {
    int asked = 0;
    ConnectionNotifier notifier(
        [&asked] {
            ++asked;
            return true;
        },
        nullptr);
    notifier.message(S::connected(kNow), S::reconnecting());
    notifier.message(S::reconnecting(), S::connected(kNow));
    notifier.message(S::connecting(), S::failed(FailureReason::noNetwork));
    EXPECT_EQ(asked, 0);
    // The callback says the application is in front, so this change gives no notice, but the
    // question has been asked once.
    notifier.message(S::connecting(), S::connected(kNow));
    EXPECT_EQ(asked, 1);
}

// message() is more than a query: it also notes when a drop began and forgets it on recovery, so
// it has to see the changes in the order they happen.
TEST(ConnectionNotifierMessage, ADropIsTimedUntilTheConnectionIsBack) {
    ManualClock clock(kNow);
    ConnectionNotifier notifier([] { return false; }, nullptr, clock);
    EXPECT_EQ(notifier.droppedSince(), std::nullopt);
    // Moves the clock away from the connection's own start time. The drop is then expected at 30
    // seconds, which shows that it is read from the clock and not copied from the connected state.
    clock.advance(std::chrono::seconds(30));
    notifier.message(S::connected(kNow), S::reconnecting());
    EXPECT_EQ(notifier.droppedSince(), kNow.addSecs(30));
    // The clock now stands at 60 seconds, so a failure that restarted the timing would show up as
    // a different value.
    clock.advance(std::chrono::seconds(30));
    notifier.message(S::reconnecting(), S::failed(FailureReason::noNetwork));
    EXPECT_EQ(notifier.droppedSince(), kNow.addSecs(30)) << "only a recovery clears it";
    notifier.message(S::reconnecting(), S::connected(kNow));
    EXPECT_EQ(notifier.droppedSince(), std::nullopt);
}

// The mark starts out false in a new notifier and is held by the object once set.
TEST(ConnectionNotifierMessage, AskedIsKeptForTheRun) {
    ConnectionNotifier notifier([] { return false; });
    EXPECT_FALSE(notifier.asked());
    notifier.setAsked(true);
    EXPECT_TRUE(notifier.asked());
}

using ConnectionNotifierPosting = NotificationCenterFixture;

TEST_F(ConnectionNotifierPosting, ANoticeReplacesTheOneShownBeforeAndCarriesOnlyItsTexts) {
    ConnectionNotifier notifier([] { return false; }, &center);
    // The result can be dereferenced only because this change always gives a notice. With a silent
    // change the optional would be empty.
    notifier.post(*notifier.message(S::connected(kNow), S::reconnecting(), QStringLiteral("Oslo, Norway")));
    // This wait ends when the service has received the call. The centre learns the id only from
    // the reply, which is why a second wait follows.
    ASSERT_TRUE(service.waitForNotifications(1));
    // The second notice waits for the first one's id, so it replaces it.
    ASSERT_TRUE(waitUntilShown(1));
    notifier.post(*notifier.message(S::reconnecting(), S::connected(kNow), QStringLiteral("Oslo, Norway")));
    ASSERT_TRUE(service.waitForNotifications(2));

    // Taken once both notices have arrived. The service keeps every call it received here,
    // including the one whose notice has since been replaced.
    const auto& posted = service.notifications();
    EXPECT_EQ(posted[0].summary, QStringLiteral("Connection dropped"));
    EXPECT_EQ(posted[0].body,
              QStringLiteral("Reconnecting through Oslo, Norway. Your traffic waits until it's back."));
    // In the desktop notification protocol 0 means a new notification, and any other value names
    // the one to replace.
    EXPECT_EQ(posted[0].replacesId, 0u);
    EXPECT_EQ(posted[1].summary, QStringLiteral("Reconnected"));
    EXPECT_EQ(posted[1].body, QStringLiteral("You're protected again through Oslo, Norway."));
    EXPECT_EQ(posted[1].replacesId, posted[0].id);
    // Two calls but one visible notice: the recovery takes the place of the drop instead of being
    // stacked on it.
    EXPECT_EQ(service.shown().size(), 1);
    EXPECT_EQ(posted[1].appName, QStringLiteral("CorvaneVPN"));
    EXPECT_EQ(posted[1].hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("com.hollin.corvanevpn"));
}

// Permission here means that there is a service to post to. The three notifiers cover a running
// service, a bus name without an owner, and no centre at all.
TEST_F(ConnectionNotifierPosting, PermissionIsGrantedWhileTheServiceIsThere) {
    ConnectionNotifier present([] { return false; }, &center);
    EXPECT_TRUE(test::await(present.requestAuthorization()));

    // Uses the same session bus and application names as the fixture, so the unowned service name
    // is the only thing that can turn the answer to false.
    platform::UserNotificationCenter nobody(QDBusConnection::sessionBus(), QStringLiteral("CorvaneVPN"),
                                            QStringLiteral("com.hollin.corvanevpn"),
                                            QStringLiteral("com.hollin.corvanevpn.test.NoService"));
    ConnectionNotifier absent([] { return false; }, &nobody);
    EXPECT_FALSE(test::await(absent.requestAuthorization()));

    ConnectionNotifier without([] { return false; }, nullptr);
    EXPECT_FALSE(test::await(without.requestAuthorization()));
    // The test passes if this returns: without a centre the notice is dropped, and the caller need
    // not check first.
    without.post({QStringLiteral("Connected"), QStringLiteral("You're protected.")}); // nothing to post to
}
