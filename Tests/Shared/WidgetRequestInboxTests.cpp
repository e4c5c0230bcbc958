#include "AppGroupFixture.h"

#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"

#include "TestPeer.h"

#include "DarwinNotifications/DarwinNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>

using namespace corvane;
using corvane::platform::DarwinNotificationCenter;
using corvane::test::runPeer;

namespace {

const QString kKey = QStringLiteral("widgetRequest");
const QString kNotification = QStringLiteral("com.hollin.corvanevpn.widget-request");
const QDateTime kT(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

// Records the notifications on the session bus with their senders. Other test programs share
// the bus and post the same names, so a test looks only at what its own process posted, up to
// a marker that proves everything sent before it has arrived.
class BusRecorder : public QObject {
    Q_OBJECT
public:
    BusRecorder() {
        DarwinNotificationCenter::shared(); // its match rule goes to the bus before ours
        QDBusConnection::sessionBus().connect(QString(), QString::fromLatin1(DarwinNotificationCenter::kPath),
                                              QString::fromLatin1(DarwinNotificationCenter::kInterface),
                                              QString::fromLatin1(DarwinNotificationCenter::kSignal), this,
                                              SLOT(onPosted(QDBusMessage)));
    }

    // The names this process posted since the last call. Once it returns, the match rules of this
    // process are on the bus (they are added asynchronously) and everything sent before has arrived.
    QStringList ownSinceLastCall() {
        const QString marker = QStringLiteral("test.marker.%1").arg(++m_markers);
        QSignalSpy seen(this, &BusRecorder::recorded);
        DarwinNotificationCenter::shared().post(marker);
        while (!m_names.contains(marker))
            if (!seen.wait(5000)) {
                ADD_FAILURE() << "the marker never arrived";
                return {};
            }
        QStringList own;
        for (qsizetype i = 0; i < m_names.size() && m_names[i] != marker; ++i)
            if (m_senders[i] == QDBusConnection::sessionBus().baseService())
                own.append(m_names[i]);
        m_names.clear();
        m_senders.clear();
        return own;
    }

Q_SIGNALS:
    void recorded();

private Q_SLOTS:
    void onPosted(const QDBusMessage& message) {
        m_names.append(message.arguments().value(0).toString());
        m_senders.append(message.service());
        Q_EMIT recorded();
    }

private:
    QStringList m_names;
    QStringList m_senders;
    int m_markers = 0;
};

class WidgetRequestInboxTest : public test::AppGroupTest {
protected:
    BusRecorder bus;
};

} // namespace

TEST_F(WidgetRequestInboxTest, WithoutAnAppGroupNothingIsPostedOrTaken) {
    ASSERT_TRUE(DarwinNotificationCenter::shared().isAvailable()) << "tests run on a session bus";
    WidgetRequestInbox::post(WidgetRequest::disconnect(), nullptr, kT);
    EXPECT_EQ(WidgetRequestInbox::take(nullptr, kT), std::nullopt);
    EXPECT_TRUE(bus.ownSinceLastCall().isEmpty());
    EXPECT_TRUE(suite->dictionaryRepresentation().isEmpty());
}

TEST_F(WidgetRequestInboxTest, PostStoresTheEntryAndAnnouncesIt) {
    WidgetRequestInbox::post(WidgetRequest::connect(QStringLiteral("smart")), suite, kT.addMSecs(250));
    EXPECT_EQ(bus.ownSinceLastCall(), QStringList{kNotification});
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
    // The application's side takes the request on each announcement. Its clock stands still at
    // `now`, so that a slow machine can't age the requests the peer stamps relative to it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QObject context;
    QList<WidgetRequest> taken;
    center.observe(kNotification, &context, [&] {
        if (auto request = WidgetRequestInbox::take(SharedStatusStore::defaults(), now))
            taken.append(*request);
    });
    bus.ownSinceLastCall();
    const auto postFromPeer = [&](qint64 offsetMs, const QStringList& request) {
        runPeer(QStringList{QStringLiteral("widget-request"),
                            QString::number(now.toMSecsSinceEpoch() + offsetMs)} +
                request);
        bus.ownSinceLastCall(); // the peer's announcement has been handled once this returns
    };

    postFromPeer(0, {QStringLiteral("connect"), QStringLiteral("location:nl-ams")});
    EXPECT_EQ(taken, QList<WidgetRequest>{WidgetRequest::connect(QStringLiteral("location:nl-ams"))});
    EXPECT_FALSE(suite->object(kKey));
    EXPECT_EQ(WidgetRequestInbox::take(suite, now), std::nullopt) << "taken once";

    // A stale request and one stamped too far ahead are dropped, and the slot is emptied.
    for (const qint64 offsetMs : {-61'000, 6'000}) {
        postFromPeer(offsetMs, {QStringLiteral("disconnect")});
        EXPECT_FALSE(suite->object(kKey)) << offsetMs;
    }
    EXPECT_EQ(taken.size(), 1);
}

#include "WidgetRequestInboxTests.moc"
