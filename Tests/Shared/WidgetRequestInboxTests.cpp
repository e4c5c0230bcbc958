/*
 * Exercises the one-slot mailbox through which a widget hands a request to the application.
 * Posting stores the request with its time under one key of the suite and then announces it by a
 * notification; taking reads the slot, empties it and returns the request only if it is readable
 * and its time is acceptable. The tests pass the clock in as an argument, so ages are exact and
 * don't depend on the machine's speed. The last test runs the whole path with a separate process
 * as the sender.
 */
#include "AppGroupFixture.h"

#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"

#include "OwnNotifications.h"
#include "TestPeer.h"

#include "AwaitTask.h"
#include "CenterListening.h"
#include "DarwinNotifications/DarwinNotificationCenter.h"

#include <QSignalSpy>

using namespace corvane;
using corvane::platform::DarwinNotificationCenter;
using corvane::test::runPeer;

namespace {

const QString kKey = QStringLiteral("widgetRequest");
const QString kNotification = QStringLiteral("com.hollin.corvanevpn.widget-request");
// Noon UTC on this day is 794,404,800 seconds after the start of 2001, the number that appears as
// "at" in the stored entries below.
const QDateTime kT(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

class WidgetRequestInboxTest : public test::AppGroupTest {
protected:
    // Built with the fixture, and so before a test body posts anything.
    test::OwnNotifications own;
};

} // namespace

TEST_F(WidgetRequestInboxTest, WithoutAnAppGroupNothingIsPostedOrTaken) {
    ASSERT_TRUE(DarwinNotificationCenter::shared().isAvailable()) << "tests run on a session bus";
    WidgetRequestInbox::post(WidgetRequest::disconnect(), nullptr, kT);
    EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(nullptr, kT)), std::nullopt);
    // A stray posting would usually be back before a later one of ours.
    DarwinNotificationCenter::shared().post(QStringLiteral("test.later"));
    ASSERT_TRUE(own.waitFor(QStringLiteral("test.later")));
    // The later notification has arrived by now, so a count of zero means more than that the
    // request's announcement is still on its way.
    EXPECT_EQ(own.count(kNotification), 0);
    EXPECT_TRUE(suite->dictionaryRepresentation().isEmpty());
}

TEST_F(WidgetRequestInboxTest, PostStoresTheEntryAndAnnouncesIt) {
    WidgetRequestInbox::post(WidgetRequest::connect(QStringLiteral("smart")), suite, kT.addMSecs(250));
    EXPECT_TRUE(own.waitFor(kNotification));
    // The extra 250 ms show that the time keeps its fraction. The comparison is on bytes, so key
    // order and spacing count as well.
    EXPECT_EQ(suite->data(kKey), R"({"at":794404800.25,"request":{"connect":{"placeID":"smart"}}})");
}

TEST_F(WidgetRequestInboxTest, TakeAcceptsOnlyFreshEntriesAndAlwaysEmptiesTheSlot) {
    // An entry 59.9 s old is still taken, one of exactly 60 s is not. Negative values put the take
    // before the posting, as when clocks disagree: 5 s ahead is tolerated, 5.1 s is not.
    const std::pair<qint64, bool> cases[] = {
        // milliseconds from posting to taking, accepted
        {0, true},      {59'900, true},  {60'000, false},      {3'600'000, false},
        {-5'000, true}, {-5'100, false}, {-86'400'000, false},
    };
    for (const auto& [elapsedMs, accepted] : cases) {
        // Each round needs its own posting, because even a refused entry is removed from the slot.
        WidgetRequestInbox::post(WidgetRequest::disconnect(), suite, kT);
        const auto taken = corvane::test::await(WidgetRequestInbox::take(suite, kT.addMSecs(elapsedMs)));
        EXPECT_EQ(taken.has_value(), accepted) << elapsedMs;
        EXPECT_FALSE(suite->object(kKey)) << elapsedMs;
    }
}

TEST_F(WidgetRequestInboxTest, TakeOnAnEmptySlotChangesNothing) {
    // The unrelated key makes the comparison meaningful: a take that cleared more than its own
    // slot would show up.
    suite->set(true, QStringLiteral("other"));
    const QVariantMap before = suite->dictionaryRepresentation();
    EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(suite, kT)), std::nullopt);
    EXPECT_EQ(suite->dictionaryRepresentation(), before);
}

TEST_F(WidgetRequestInboxTest, TheLastPostWinsAndEveryRequestComesBackEqual) {
    WidgetRequestInbox::post(WidgetRequest::disconnect(), suite, kT);
    WidgetRequestInbox::post(WidgetRequest::connect(QStringLiteral("location:nl-ams")), suite, kT);
    EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(suite, kT)),
              WidgetRequest::connect(QStringLiteral("location:nl-ams")));
    // The slot holds one entry, not a queue: the overwritten disconnect must not turn up after the
    // connect.
    EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(suite, kT)), std::nullopt);

    for (const WidgetRequest& request : {WidgetRequest::connect(), WidgetRequest::disconnect(),
                                         WidgetRequest::connect(QStringLiteral("dedicated:d1:nl-ams"))}) {
        WidgetRequestInbox::post(request, suite, kT);
        EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(suite, kT.addSecs(1))), request);
    }
}

TEST_F(WidgetRequestInboxTest, UnreadableEntriesAreDroppedAndRemoved) {
    // The first two rows are readable and prove that the format itself is right. The others fail
    // on a request with no case, one with two, a missing time, a time given as text, bytes that
    // aren't JSON, and valid JSON stored as a string instead of data.
    const std::pair<QVariant, std::optional<WidgetRequest>> cases[] = {
        {QByteArray(R"({"request":{"connect":{}},"at":794404800})"), WidgetRequest::connect()},
        {QByteArray(R"({"request":{"connect":{"placeID":"smart"}},"at":794404800})"),
         WidgetRequest::connect(QStringLiteral("smart"))},
        {QByteArray(R"({"request":{},"at":794404800})"), std::nullopt},
        {QByteArray(R"({"request":{"connect":{},"disconnect":{}},"at":794404800})"), std::nullopt},
        {QByteArray(R"({"request":{"disconnect":{}}})"), std::nullopt},
        {QByteArray(R"({"request":{"disconnect":{}},"at":"2026-03-05T12:00:00Z"})"), std::nullopt},
        {QByteArray("garbage"), std::nullopt},
        {QStringLiteral("{\"request\":{\"disconnect\":{}},\"at\":794404800}"), std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        suite->set(stored, kKey);
        // Where "at" is a number it equals kT, so the age is zero and only the form of the entry
        // can cause a refusal.
        EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(suite, kT)), expected)
            << stored.toString().toStdString();
        EXPECT_FALSE(suite->object(kKey)) << stored.toString().toStdString();
    }
}

// The application reads the file the moment the announcement arrives, in a process of its own.
TEST_F(WidgetRequestInboxTest, ThePostIsOnDiskBeforeItIsAnnounced) {
    // Repeated because a write that merely tends to finish in time could pass a single round.
    for (int round = 0; round < 20; ++round) {
        WidgetRequestInbox::post(WidgetRequest::disconnect(), suite, kT);
        // A second Defaults object on the same file plays the other process: a request held only
        // in `suite` would not be found through it.
        platform::Defaults reader(suite->suiteName(), suite->filePath());
        EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(&reader, kT)), WidgetRequest::disconnect())
            << round;
    }
}

TEST_F(WidgetRequestInboxTest, ARequestFromTheWidgetProcessIsTakenOnce) {
    auto& center = DarwinNotificationCenter::shared();
    ASSERT_TRUE(center.isAvailable()) << "tests run on a session bus";
    // The peer must not post before the subscription is confirmed, or its announcement could be
    // missed and the slot would stay full.
    ASSERT_TRUE(corvane::test::listening(center));
    // The application's side takes the request on each announcement. Its clock stands still at
    // `now`, so that a slow machine can't age the requests the peer stamps relative to it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QObject context;
    QList<WidgetRequest> taken;
    center.observe(kNotification, &context, [&] {
        if (auto request = corvane::test::await(WidgetRequestInbox::take(SharedStatusStore::defaults(), now)))
            taken.append(*request);
    });
    QSignalSpy posted(&center, &DarwinNotificationCenter::posted);
    // The peer exits once its announcement is on the bus; other test programs announce too, so
    // wait until the slot has been emptied by a take.
    const auto postFromPeer = [&](qint64 offsetMs, const QStringList& request) {
        runPeer(QStringList{QStringLiteral("widget-request"),
                            QString::number(now.toMSecsSinceEpoch() + offsetMs)} +
                request);
        // Looks at the slot first, since the take may already have happened. Otherwise each
        // notification, whoever sent it, leads to another look, and 30 seconds without one count
        // as failure.
        while (suite->object(kKey))
            if (!posted.wait(30000))
                return false;
        return true;
    };

    ASSERT_TRUE(postFromPeer(0, {QStringLiteral("connect"), QStringLiteral("location:nl-ams")}));
    EXPECT_EQ(taken, QList<WidgetRequest>{WidgetRequest::connect(QStringLiteral("location:nl-ams"))});
    // The observer has already emptied the slot, so a second take at the same moment finds
    // nothing.
    EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(suite, now)), std::nullopt) << "taken once";

    // A stale request and one stamped too far ahead are dropped.
    for (const qint64 offsetMs : {-61'000, 6'000})
        EXPECT_TRUE(postFromPeer(offsetMs, {QStringLiteral("disconnect")})) << offsetMs;
    // 61 s old is past the 60 s limit and 6 s ahead is past the 5 s allowance, so both were
    // removed without being added to the list.
    EXPECT_EQ(taken.size(), 1);
}
