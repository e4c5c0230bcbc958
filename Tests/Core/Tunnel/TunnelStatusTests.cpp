/*
 * Checks the status that is sent as JSON: which members are written, what a reader forgives and
 * what makes it refuse the whole status. Tests either encode a full or bare status and read it
 * back, or start from the smallest valid JSON and add or replace one piece. Byte counters get
 * special care because they use the full unsigned 64-bit range, beyond what a signed integer or a
 * double can carry exactly.
 */
#include "Tunnel/TunnelStatus.h"

#include "Coding/CodingErrors.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace corvane;

namespace {

const QDateTime kSince(QDate(2026, 3, 5), QTime(14, 30, 15), Qt::UTC);

// Fills eleven of the twelve fields and leaves the one before the last empty, so the written
// object has eleven members. The received count is 2^63 - 1, the largest signed 64-bit value.
TunnelStatus connectedStatus() {
    return {ConnectionState::connected(kSince),
            QStringLiteral("node-7"),
            QStringLiteral("203.0.113.7:51820"),
            QStringLiteral("198.51.100.4"),
            9223372036854775807ULL,
            42,
            kSince.addSecs(30),
            false,
            AppliedProtection{true, PhishingProtection::strict, false, std::nullopt},
            QList<QString>{QStringLiteral("10.64.0.1")},
            std::nullopt,
            true};
}

// QJsonObject hands out its keys sorted, so the expected lists are alphabetical whatever the order
// in the bytes.
QJsonObject objectOf(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

// The smallest status that decodes. The extra text goes in just before the closing brace and must
// bring its own leading comma.
QByteArray minimal(const QByteArray& extra) {
    return R"({"state":{"disconnected":{}},"bytesReceived":0,"bytesSent":0,"onBackup":false)" + extra + "}";
}

} // namespace

TEST(TunnelStatus, RoundTripsWithExactMembers) {
    const TunnelStatus status = connectedStatus();
    const QByteArray bytes = status.jsonData();
    const QJsonObject object = objectOf(bytes);
    EXPECT_EQ(object.keys(),
              (QStringList{"bytesReceived", "bytesSent", "canPause", "dns", "endpoint", "exitIP",
                           "lastHandshake", "nodeID", "onBackup", "protection", "state"}));
    EXPECT_TRUE(bytes.contains(R"("state":{"connected":{"since":"2026-03-05T14:30:15Z"}})"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"("lastHandshake":"2026-03-05T14:30:45Z")"));
    EXPECT_TRUE(bytes.contains(R"("bytesReceived":9223372036854775807)"));
    EXPECT_EQ(TunnelStatus::fromJsonData(bytes), status);

    // With every optional empty, five members remain; canPause is written even when it is false.
    const TunnelStatus bare{ConnectionState::disconnected(), {}, {}, {}, 0, 0, {}, false, {}, {}, {}, false};
    EXPECT_EQ(objectOf(bare.jsonData()).keys(),
              (QStringList{"bytesReceived", "bytesSent", "canPause", "onBackup", "state"}));
    EXPECT_EQ(TunnelStatus::fromJsonData(bare.jsonData()), bare);
}

TEST(TunnelStatus, CanPauseAndNullOptionalsReadLeniently) {
    EXPECT_FALSE(TunnelStatus::fromJsonData(minimal("")).canPause);
    EXPECT_FALSE(TunnelStatus::fromJsonData(minimal(R"(,"canPause":null)")).canPause);
    EXPECT_TRUE(TunnelStatus::fromJsonData(minimal(R"(,"canPause":true)")).canPause);

    // A member with an unknown name is passed over instead of failing the read.
    const TunnelStatus nulls =
        TunnelStatus::fromJsonData(minimal(R"(,"nodeID":null,"dns":null,"unknown":3)"));
    EXPECT_FALSE(nulls.nodeID);
    EXPECT_FALSE(nulls.jsonData().contains("nodeID")) << "left out, never null";
}

TEST(TunnelStatus, RefusesBrokenStatusesAsAWhole) {
    // Left without its closing brace, since each row that uses it adds the remaining members and
    // the brace.
    const QByteArray state = R"({"state":{"disconnected":{}})";
    // Each row breaks one thing: a required member is missing, a counter is negative, fractional
    // or text, two states are given at once, or an optional member has a wrong value. Leniency
    // covers optionals that are absent or null, not ones that are present and malformed.
    for (const QByteArray& bytes : QList<QByteArray>{
             state + R"(,"bytesReceived":0,"bytesSent":0})",          // no onBackup
             state + R"(,"bytesSent":0,"onBackup":false})",           // no bytesReceived
             state + R"(,"bytesReceived":0,"onBackup":false})",       // no bytesSent
             R"({"bytesReceived":0,"bytesSent":0,"onBackup":false})", // no state
             minimal("").replace(R"("bytesReceived":0)", R"("bytesReceived":-1)"),
             minimal("").replace(R"("bytesReceived":0)", R"("bytesReceived":1.5)"),
             minimal("").replace(R"("bytesReceived":0)", R"("bytesReceived":"1")"),
             minimal("").replace(R"("disconnected":{})", R"("disconnected":{},"reconnecting":{})"),
             minimal(R"(,"lastHandshake":"yesterday")"),
             minimal(R"(,"canPause":"yes")"),
             minimal(R"(,"dns":[1])"),
         })
        EXPECT_THROW(TunnelStatus::fromJsonData(bytes), coding::DecodingError) << bytes.toStdString();

    // fromReply gives an empty result where fromJsonData would throw: "{}" lacks the required
    // members, yet no exception leaves the call.
    EXPECT_FALSE(TunnelStatus::fromReply(std::nullopt));
    EXPECT_FALSE(TunnelStatus::fromReply(QByteArray("{}")));
    EXPECT_EQ(TunnelStatus::fromReply(connectedStatus().jsonData()), connectedStatus());
}

TEST(TunnelStatus, EqualityAndHashCoverEveryField) {
    TunnelStatus other = connectedStatus();
    other.canPause = false;
    EXPECT_NE(other, connectedStatus());
    // The first and third elements are equal and collapse into one; the second differs only in
    // canPause and stays.
    const QSet<TunnelStatus> set{connectedStatus(), other, connectedStatus()};
    EXPECT_EQ(set.size(), 2);
}

TEST(TunnelStatus, CountersSpanTheWholeUnsignedRange) {
    TunnelStatus status = connectedStatus();
    // 2^64 - 1 here and 2^63 below are both above the signed maximum, so a path through a signed
    // integer could not carry them.
    status.bytesReceived = 18446744073709551615ULL;
    status.bytesSent = 9223372036854775808ULL;
    const QByteArray bytes = status.jsonData();
    EXPECT_TRUE(bytes.contains(R"("bytesReceived":18446744073709551615)")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"("bytesSent":9223372036854775808)")) << bytes.toStdString();
    EXPECT_EQ(TunnelStatus::fromJsonData(bytes), status);

    // Spaced out, and with a same-named member inside a nested object that must stay untouched.
    const TunnelStatus spaced = TunnelStatus::fromJsonData(
        R"( { "extra" : {"bytesSent":"x"}, "state" : {"disconnected":{}} , "bytesSent" : 18446744073709551614 ,)"
        R"( "bytesReceived":7, "onBackup":false } )");
    // Had the nested "bytesSent" been taken for the counter, its text "x" would have made decoding
    // throw.
    EXPECT_EQ(spaced.bytesSent, 18446744073709551614ULL);
    EXPECT_EQ(spaced.bytesReceived, 7U);

    // The first value is 2^64, one past the top, and the third is one below the signed minimum.
    // The last would fit without its leading zero, but JSON allows no such zero.
    for (const QByteArray& counter :
         QList<QByteArray>{"18446744073709551616", "99999999999999999999999", "-9223372036854775809", "1e20",
                           "018446744073709551615"})
        EXPECT_THROW(TunnelStatus::fromJsonData(
                         minimal("").replace(R"("bytesReceived":0)", R"("bytesReceived":)" + counter)),
                     coding::DecodingError)
            << counter.toStdString();
}
