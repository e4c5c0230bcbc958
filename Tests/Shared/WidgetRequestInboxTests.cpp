#include "AppGroupFixture.h"

#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"

#include "TestPeer.h"

#include "DarwinNotifications/DarwinNotificationCenter.h"

#include <QSignalSpy>

using namespace corvane;
using corvane::platform::DarwinNotificationCenter;
using corvane::test::runPeer;

namespace {

const QString kKey = QStringLiteral("widgetRequest");
const QString kNotification = QStringLiteral("com.hollin.corvanevpn.widget-request");
const QDateTime kT(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

class WidgetRequestInboxTest : public test::AppGroupTest {
protected:
    // The names posted on the bus up to and including a marker of our own, so that a test can
    // tell that something was not posted without waiting for a time-out.
    QStringList postedUntilMarker() {
        auto& center = DarwinNotificationCenter::shared();
        const QString marker = QStringLiteral("test.marker.%1").arg(++markers);
        QStringList names;
        QObject context;
        bool done = false;
        QObject::connect(&center, &DarwinNotificationCenter::posted, &context, [&](const QString& name) {
            if (name == marker)
                done = true;
            else
                names.append(name);
        });
        QSignalSpy spy(&center, &DarwinNotificationCenter::posted);
        center.post(marker);
        while (!done)
            if (!spy.wait(5000)) {
                ADD_FAILURE() << "the marker never arrived";
                break;
            }
        return names;
    }
    int markers = 0;
};

} // namespace

TEST_F(WidgetRequestInboxTest, WithoutAnAppGroupNothingIsPostedOrTaken) {
    ASSERT_TRUE(DarwinNotificationCenter::shared().isAvailable()) << "tests run on a session bus";
    postedUntilMarker(); // drain
    WidgetRequestInbox::post(WidgetRequest::disconnect(), nullptr, kT);
    EXPECT_EQ(WidgetRequestInbox::take(nullptr, kT), std::nullopt);
    EXPECT_TRUE(postedUntilMarker().isEmpty());
    EXPECT_TRUE(suite->dictionaryRepresentation().isEmpty());
}

TEST_F(WidgetRequestInboxTest, PostStoresTheEntryAndAnnouncesIt) {
    postedUntilMarker();
    WidgetRequestInbox::post(WidgetRequest::connect(QStringLiteral("smart")), suite, kT.addMSecs(250));
    EXPECT_EQ(postedUntilMarker(), QStringList{kNotification});
    EXPECT_EQ(suite->data(kKey), R"({"at":794404800.25,"request":{"connect":{"placeID":"smart"}}})");
}

TEST_F(WidgetRequestInboxTest, TakeAcceptsOnlyFreshEntriesAndAlwaysEmptiesTheSlot) {
    const std::pair<qint64, bool> cases[] = {
        // milliseconds from posting to taking, accepted
        {0, true},      {59'900, true},  {60'000, false},      {3'600'000, false},
        {-5'000, true}, {-5'100, false}, {-86'400'000, false},
    };
    for (const auto& [elapsedMs, accepted] : cases) {
        WidgetRequestInbox::post(WidgetRequest::disconnect(), suite, kT);
        const auto taken = WidgetRequestInbox::take(suite, kT.addMSecs(elapsedMs));
        EXPECT_EQ(taken.has_value(), accepted) << elapsedMs;
        EXPECT_FALSE(suite->object(kKey)) << elapsedMs;
    }
}

TEST_F(WidgetRequestInboxTest, TakeOnAnEmptySlotChangesNothing) {
    suite->set(true, QStringLiteral("other"));
    const QVariantMap before = suite->dictionaryRepresentation();
    EXPECT_EQ(WidgetRequestInbox::take(suite, kT), std::nullopt);
    EXPECT_EQ(suite->dictionaryRepresentation(), before);
}

TEST_F(WidgetRequestInboxTest, TheLastPostWinsAndEveryRequestComesBackEqual) {
    WidgetRequestInbox::post(WidgetRequest::disconnect(), suite, kT);
    WidgetRequestInbox::post(WidgetRequest::connect(QStringLiteral("location:nl-ams")), suite, kT);
    EXPECT_EQ(WidgetRequestInbox::take(suite, kT), WidgetRequest::connect(QStringLiteral("location:nl-ams")));
    EXPECT_EQ(WidgetRequestInbox::take(suite, kT), std::nullopt);

    for (const WidgetRequest& request : {WidgetRequest::connect(), WidgetRequest::disconnect(),
                                         WidgetRequest::connect(QStringLiteral("dedicated:d1:nl-ams"))}) {
        WidgetRequestInbox::post(request, suite, kT);
        EXPECT_EQ(WidgetRequestInbox::take(suite, kT.addSecs(1)), request);
    }
}

TEST_F(WidgetRequestInboxTest, UnreadableEntriesAreDroppedAndRemoved) {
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
        EXPECT_EQ(WidgetRequestInbox::take(suite, kT), expected) << stored.toString().toStdString();
        EXPECT_FALSE(suite->object(kKey)) << stored.toString().toStdString();
    }
}

TEST_F(WidgetRequestInboxTest, ARequestFromTheWidgetProcessIsTakenOnce) {
    auto& center = DarwinNotificationCenter::shared();
    ASSERT_TRUE(center.isAvailable()) << "tests run on a session bus";
    postedUntilMarker(); // announcements of earlier tests
    QObject context;
    QStringList taken;
    int announcements = 0;
    center.observe(kNotification, &context, [&] {
        ++announcements;
        if (auto request =
                WidgetRequestInbox::take(SharedStatusStore::defaults(), QDateTime::currentDateTimeUtc()))
            taken.append(request->placeID().value_or(QStringLiteral("<none>")));
    });

    QSignalSpy posted(&center, &DarwinNotificationCenter::posted);
    runPeer({QStringLiteral("widget-request"), QStringLiteral("0"), QStringLiteral("connect"),
             QStringLiteral("location:nl-ams")});
    ASSERT_TRUE(posted.count() > 0 || posted.wait(5000)) << "the widget's announcement never arrived";
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(taken, QStringList{QStringLiteral("location:nl-ams")});
    EXPECT_EQ(WidgetRequestInbox::take(suite, QDateTime::currentDateTimeUtc()), std::nullopt) << "taken once";

    // A stale request and one stamped too far ahead are dropped, and the slot is emptied.
    for (const char* offset : {"-61", "6"}) {
        posted.clear();
        runPeer(
            {QStringLiteral("widget-request"), QString::fromLatin1(offset), QStringLiteral("disconnect")});
        ASSERT_TRUE(posted.count() > 0 || posted.wait(5000)) << offset;
        EXPECT_FALSE(suite->object(kKey)) << offset;
    }
    EXPECT_EQ(announcements, 3);
    EXPECT_EQ(taken.size(), 1);
}
