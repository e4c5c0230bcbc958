/*
 * Pins down the JSON form of SharedStatus and the way SharedStatusStore keeps it in the app-group
 * suite. The plain tests encode and decode values directly, while the fixture tests go through the
 * suite, which starts empty for each of them. Both build on connected(), which fills every
 * optional member of the status, and on withMember(), which damages or extends one member of its
 * encoded form. Whatever the store can't read has to come back as the signed-out status, so many
 * tests compare with SharedStatus::signedOut().
 */
#include "AppGroupFixture.h"

#include "SharedStatus.h"
#include "SharedStatusStore.h"

#include "Coding/ReferenceDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <limits>

using namespace corvane;
using corvane::coding::ReferenceDate::distantPast;

namespace {

class SharedStatusStoreTest : public test::AppGroupTest {
protected:
    // Puts raw bytes under the store's key without going through SharedStatusStore::write, so a
    // test can plant content that write would not produce.
    void store(const QByteArray& json) { suite->set(json, QStringLiteral("sharedStatus")); }
};

// The values are picked to expose losses: 9,007,199,254,740,993 is 2^53 + 1, which a double can't
// hold, the start time has a fraction of a second, and only the second place has an address. The
// tests on equality and storage rely on two calls giving equal values.
SharedStatus connected() {
    const SharedStatus::Place place{QStringLiteral("location:de-fra"), QStringLiteral("Frankfurt, DE"),
                                    QStringLiteral("Shared"), std::nullopt};
    return SharedStatus{
        .kind = SharedStatus::Kind::protected_,
        .title = QStringLiteral("Protected"),
        .place = QStringLiteral("Frankfurt, DE"),
        .note = QStringLiteral("Shared IP"),
        .ip = QStringLiteral("198.51.100.7"),
        .isDedicated = false,
        .connectedSince = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15, 250), Qt::UTC),
        .bytesReceived = 9'007'199'254'740'993,
        .bytesSent = 1,
        .next = place,
        .places = {place,
                   {QStringLiteral("dedicated:d1:de-fra"), QStringLiteral("Frankfurt, DE"),
                    QStringLiteral("Personal"), QStringLiteral("203.0.113.9")}},
        .signedIn = true,
        .updatedAt = distantPast(),
    };
}

// A status object with one member replaced (or removed, given an undefined value).
QByteArray withMember(const QString& key, const QJsonValue& value) {
    // Starts from real encoder output, so apart from the changed member the object is one the
    // decoder accepts.
    QJsonObject object =
        QJsonDocument::fromJson(coding::encodeJsonBytes(connected(), coding::platformDefaultCoding)).object();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(SharedStatus, JsonFormHasTheKeysAndNumbersTheWidgetsRead) {
    const QJsonObject json =
        QJsonDocument::fromJson(coding::encodeJsonBytes(connected(), coding::platformDefaultCoding)).object();
    // QJsonObject returns its keys sorted, so the list is in alphabetical order whatever order the
    // encoder writes.
    EXPECT_EQ(json.keys(),
              (QStringList{"bytesReceived", "bytesSent", "connectedSince", "ip", "isDedicated", "kind",
                           "next", "note", "place", "places", "signedIn", "title", "updatedAt"}));
    EXPECT_EQ(json[u"kind"].toString(), QStringLiteral("protected"));
    // Dates are seconds from the start of 2001 in UTC: 5 March 2026 is 9,194 days later, or
    // 794,361,600 s, and 14:30:15.25 adds 52,215.25 s.
    EXPECT_EQ(json[u"connectedSince"].toDouble(), 794413815.25);
    EXPECT_EQ(json[u"updatedAt"].toDouble(), -63114076800.0);
    // toInteger() is needed here, as reading the number as a double would round it to
    // 9,007,199,254,740,992 and hide a lost digit.
    EXPECT_EQ(json[u"bytesReceived"].toInteger(), 9'007'199'254'740'993);
    // The first place has no address, so the key is left out altogether instead of being written
    // as null.
    EXPECT_EQ(json[u"places"].toArray()[0].toObject().keys(), (QStringList{"id", "name", "owner"}));
    EXPECT_EQ(json[u"places"].toArray()[1].toObject()[u"address"].toString(), QStringLiteral("203.0.113.9"));

    const QJsonObject off = QJsonDocument::fromJson(coding::encodeJsonBytes(SharedStatus::signedOut(),
                                                                            coding::platformDefaultCoding))
                                .object();
    for (const char* key : {"place", "note", "ip", "connectedSince", "next"})
        EXPECT_FALSE(off.contains(QLatin1String(key))) << key;
}

TEST(SharedStatus, RoundTripsByteForByte) {
    for (const SharedStatus& status : {connected(), SharedStatus::signedOut(), SharedStatus::sample()}) {
        const QByteArray bytes = coding::encodeJsonBytes(status, coding::platformDefaultCoding);
        const auto decoded = coding::decodeJsonBytes<SharedStatus>(bytes, coding::platformDefaultCoding);
        EXPECT_EQ(decoded, status) << bytes.toStdString();
        // Encoding the decoded value again also catches differences that operator== might not see,
        // such as a changed key order or number format.
        EXPECT_EQ(coding::encodeJsonBytes(decoded, coding::platformDefaultCoding), bytes);
    }
}

TEST(SharedStatus, KindsThatCountAsOn) {
    using K = SharedStatus::Kind;
    const std::pair<K, bool> cases[] = {
        {K::off, false},         {K::connecting, true},    {K::protected_, true},
        {K::reconnecting, true}, {K::actionNeeded, false},
    };
    for (const auto& [kind, on] : cases) {
        SharedStatus status;
        status.kind = kind;
        EXPECT_EQ(status.isOn(), on) << rawValue(kind).toStdString();
    }
    // Ties the table above to the enum: adding a kind fails here until someone decides whether it
    // counts as on and adds a row.
    EXPECT_EQ(allCases<K>().size(), 5);
}

TEST(SharedStatus, BuiltInValues) {
    const SharedStatus& off = SharedStatus::signedOut();
    EXPECT_EQ(off.kind, SharedStatus::Kind::off);
    EXPECT_EQ(off.title, QStringLiteral("Not protected"));
    EXPECT_FALSE(off.signedIn);
    EXPECT_TRUE(off.places.isEmpty());
    EXPECT_EQ(off.updatedAt, distantPast());
    // Compares addresses, not values: each call must hand out the same object.
    EXPECT_EQ(&off, &SharedStatus::signedOut());

    const SharedStatus& sample = SharedStatus::sample();
    EXPECT_EQ(&sample, &SharedStatus::sample()) << "built once";
    EXPECT_EQ(sample.kind, SharedStatus::Kind::protected_);
    EXPECT_EQ(sample.note, QStringLiteral("Your dedicated IP · Personal"));
    EXPECT_EQ(sample.ip, QStringLiteral("203.0.113.24"));
    // 4,800 seconds, so the sample shows a connection that has been up for 80 minutes.
    EXPECT_EQ(sample.connectedSince->secsTo(sample.updatedAt), 4800);
    ASSERT_EQ(sample.places.size(), 2);
    EXPECT_EQ(sample.next, sample.places[0]);
    EXPECT_TRUE(sample.places[0].id.startsWith(QStringLiteral("dedicated:d1:")));
    EXPECT_TRUE(sample.places[1].id.startsWith(QStringLiteral("dedicated:d2:")));
    EXPECT_EQ(sample.places[0].owner, QStringLiteral("Personal"));
    EXPECT_EQ(sample.places[1].address, QStringLiteral("203.0.113.31"));
    // The place must end in a comma, a space and two capital letters, as in "Frankfurt, DE".
    EXPECT_TRUE(sample.place->contains(QRegularExpression(QStringLiteral("^.+, [A-Z]{2}$"))));
}

TEST(SharedStatus, EveryFieldTakesPartInEquality) {
    SharedStatus a = connected();
    SharedStatus b = a;
    // One millisecond is enough to make two statuses differ, so equality may not round times to
    // seconds.
    b.updatedAt = b.updatedAt.addMSecs(1);
    EXPECT_NE(a, b);
    b = a;
    b.places[1].address.reset();
    EXPECT_NE(a, b);
    // Here b differs from a only in the address of its second place, so the hash has to reach into
    // the list of places.
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_EQ(qHash(a), qHash(connected()));
}

TEST_F(SharedStatusStoreTest, WritesAndReadsTheStatus) {
    SharedStatusStore::write(connected());
    // Asks for the value as data, because read() does not accept the same JSON stored as a string.
    ASSERT_TRUE(suite->data(QStringLiteral("sharedStatus"))) << "stored as data";
    EXPECT_EQ(SharedStatusStore::read(), connected());

    // The changed title matters: an unchanged signedOut() would also come back if read() had
    // failed and fallen back to it.
    SharedStatus bare = SharedStatus::signedOut();
    bare.title = QStringLiteral("Off");
    SharedStatusStore::write(bare);
    EXPECT_EQ(SharedStatusStore::read(), bare);
}

TEST_F(SharedStatusStoreTest, WithoutAnAppGroupReadsSignedOutAndWritesNothing) {
    for (const QJsonValue& value :
         {QJsonValue(QJsonValue::Undefined), QJsonValue(QString()), QJsonValue(3)}) {
        // The three values stand for a missing entry, an empty name and an entry of the wrong
        // type; each must leave the store without a suite.
        useAppGroup(value);
        EXPECT_EQ(SharedStatusStore::defaults(), nullptr);
        SharedStatusStore::write(connected());
        EXPECT_EQ(SharedStatusStore::read(), SharedStatus::signedOut());
    }
    // `suite` was opened in SetUp under the original group name, so it still shows whether a write
    // went there despite the changed bundle.
    EXPECT_TRUE(suite->dictionaryRepresentation().isEmpty());
}

TEST_F(SharedStatusStoreTest, UnreadableDataReadsAsSignedOutAndStays) {
    QJsonObject place{{"id", "location:x"}, {"name", "X"}};
    // Each case breaks one rule: valid JSON, a required date, the exact spelling of a kind, a
    // known kind, a count that isn't negative, a real boolean, and a place with an owner. One bad
    // member spoils the whole status; no partial result is returned.
    const QByteArray cases[] = {
        "not json",
        withMember(QStringLiteral("updatedAt"), QJsonValue::Undefined),
        withMember(QStringLiteral("kind"), QStringLiteral("Protected")),
        withMember(QStringLiteral("kind"), QStringLiteral("paused")),
        withMember(QStringLiteral("bytesSent"), -1),
        withMember(QStringLiteral("signedIn"), QStringLiteral("true")),
        withMember(QStringLiteral("places"), QJsonArray{place}),
    };
    for (const QByteArray& json : cases) {
        store(json);
        EXPECT_EQ(SharedStatusStore::read(), SharedStatus::signedOut()) << json.toStdString();
        EXPECT_EQ(suite->data(QStringLiteral("sharedStatus")), json) << "left in place until the next write";
    }
    // A value of the wrong type, text where data is expected, is treated like unreadable data.
    suite->set(QStringLiteral("text"), QStringLiteral("sharedStatus"));
    EXPECT_EQ(SharedStatusStore::read(), SharedStatus::signedOut());
}

TEST_F(SharedStatusStoreTest, ToleratesUnknownKeysNullsAndMissingAddresses) {
    store(withMember(QStringLiteral("future"), QJsonObject{{"x", 1}}));
    EXPECT_EQ(SharedStatusStore::read(), connected());

    // For an optional member null means the same as a missing key, so only the note is lost and
    // the rest of the status survives.
    store(withMember(QStringLiteral("note"), QJsonValue::Null));
    SharedStatus expected = connected();
    expected.note.reset();
    EXPECT_EQ(SharedStatusStore::read(), expected);

    // Unlike the owner, whose absence makes the status unreadable, the address of a place may be
    // missing.
    QJsonObject place{{"id", "location:x"}, {"name", "X"}, {"owner", "Shared"}};
    store(withMember(QStringLiteral("places"), QJsonArray{place}));
    const SharedStatus read = SharedStatusStore::read();
    ASSERT_EQ(read.places.size(), 1);
    EXPECT_EQ(read.places[0].address, std::nullopt);
}

TEST_F(SharedStatusStoreTest, AStatusThatCantBeEncodedRemovesTheStoredOne) {
    SharedStatusStore::write(connected());
    SharedStatus huge = connected();
    // This count is above the largest qint64, the widest integer a QJsonValue can hold.
    huge.bytesReceived = std::numeric_limits<quint64>::max();
    SharedStatusStore::write(huge);
    // The earlier connected status must go too; if it stayed, readers would keep showing a state
    // that no longer holds.
    EXPECT_FALSE(suite->object(QStringLiteral("sharedStatus")));
    EXPECT_EQ(SharedStatusStore::read(), SharedStatus::signedOut());
}
