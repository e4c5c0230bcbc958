/*
 * Checks the JSON form of the messages sent to the tunnel provider, both as exact bytes and by
 * reading them back. A message is an object with one member named after its case, whose value is
 * an object holding the payload, under "_0" where the payload has no name. The tests then cover
 * which deviations are tolerated and which are refused, and what changes on the way: a pause loses
 * its fraction of a second, and solidi in the key are escaped.
 */
#include "Tunnel/ProviderMessage.h"

#include "Coding/TunnelCoding.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace corvane;

namespace {

// Whole seconds, because the written form keeps no fraction and a round trip would otherwise not
// compare equal.
const QDateTime kUntil(QDate(2026, 3, 5), QTime(14, 30, 15), Qt::UTC);

// Fills the nested lists and the peer, so that the round trip covers them too, and leaves the last
// two members unset.
DeviceConfig sampleConfig() {
    return {QStringLiteral("dev-1"),
            {QStringLiteral("10.64.0.2/32")},
            {QStringLiteral("10.64.0.1")},
            {WireGuardPeer{QStringLiteral("node-7"),
                           WireGuardPeer::Role::primary,
                           QStringLiteral("203.0.113.7:51820"),
                           QStringLiteral("pk"),
                           {QStringLiteral("0.0.0.0/0")},
                           25}},
            QStringLiteral("198.51.100.4"),
            kUntil,
            std::nullopt,
            std::nullopt};
}

// 32 bytes whose base64 holds a solidus: "//////…" for 0xff bytes.
TunnelSecrets sampleSecrets() {
    return {QStringLiteral("device-1"), QByteArray(32, char(0xff)), QByteArray("tok")};
}

// Returns the error's description. If the bytes decode after all, the test is marked as failed and
// the text is empty.
QString decodingFailure(const QByteArray& bytes) {
    try {
        const ProviderMessage m = ProviderMessage::fromJsonData(bytes);
        ADD_FAILURE() << "decoded: " << bytes.toStdString();
    } catch (const coding::DecodingError& e) {
        return e.description();
    }
    return {};
}

} // namespace

TEST(ProviderMessage, EveryCaseWritesItsExactFormAndReadsBack) {
    struct Row {
        ProviderMessage message;
        QByteArray json; // empty: checked only by round trip
    };
    // The three bytes "tok" are "dG9r" in base64. The expected key is computed the same way and
    // then has each "/" written as "\/", as the encoder does.
    const QList<Row> rows = {
        {ProviderMessage::status(), R"({"status":{}})"},
        {ProviderMessage::setConfig(sampleConfig()), {}},
        {ProviderMessage::switchToBackup(), R"({"switchToBackup":{}})"},
        {ProviderMessage::setSecrets(sampleSecrets()),
         R"({"setSecrets":{"_0":{"configToken":"dG9r","deviceID":"device-1","privateKey":")" +
             QByteArray(32, char(0xff)).toBase64().replace("/", "\\/") + R"("}}})"},
        {ProviderMessage::checkPlacement(), R"({"checkPlacement":{}})"},
        {ProviderMessage::pauseProtection(kUntil), R"({"pauseProtection":{"until":"2026-03-05T14:30:15Z"}})"},
        {ProviderMessage::resumeProtection(), R"({"resumeProtection":{}})"},
        {ProviderMessage::setShowRecentBlocks(true), R"({"setShowRecentBlocks":{"_0":true}})"},
        {ProviderMessage::setShowRecentBlocks(false), R"({"setShowRecentBlocks":{"_0":false}})"},
        {ProviderMessage::forgetSecrets(), R"({"forgetSecrets":{}})"},
    };
    QSet<ProviderMessage> distinct;
    for (const Row& row : rows) {
        const QByteArray bytes = row.message.jsonData();
        if (!row.json.isEmpty()) {
            EXPECT_EQ(bytes, row.json);
        }
        EXPECT_EQ(ProviderMessage::fromJsonData(bytes), row.message) << bytes.toStdString();
        // Both the message and its decoded copy go into the set. Ten rows make twenty insertions,
        // and ten entries must remain, which holds only if each pair is equal and hashes alike.
        distinct.insert(row.message);
        distinct.insert(ProviderMessage::fromJsonData(bytes));
    }
    EXPECT_EQ(distinct.size(), rows.size()) << "equal messages hash alike, different ones stay apart";

    // The table checks this message by round trip alone, so its outer form and its date are
    // checked here.
    const QByteArray config = ProviderMessage::setConfig(sampleConfig()).jsonData();
    EXPECT_TRUE(config.startsWith(R"({"setConfig":{"_0":{)"));
    EXPECT_TRUE(config.contains(R"("issuedAt":"2026-03-05T14:30:15Z")"));
}

TEST(ProviderMessage, ReadsOnlyObjectsWithExactlyOneCaseMember) {
    // Two known cases, none, or only an unknown name all give this same error.
    const QString wrongCount = QStringLiteral("Invalid number of keys found, expected one.");
    for (const char* bytes : {R"({"status":{},"checkPlacement":{}})", R"({})", R"({"hello":{}})"})
        EXPECT_EQ(decodingFailure(bytes), wrongCount) << bytes;

    // Unknown members don't count towards the one that is expected, whether they stand beside the
    // case or inside its value.
    EXPECT_EQ(ProviderMessage::fromJsonData(R"({"status":{},"other":1})"), ProviderMessage::status());
    EXPECT_EQ(ProviderMessage::fromJsonData(R"({"status":{"x":1}})"), ProviderMessage::status());
    // The value of a case must be an object, even for a case without a payload. A missing or
    // mistyped payload is refused as well: the text "true" doesn't pass for the boolean.
    for (const char* bytes : {R"({"status":null})", R"({"status":"x"})", R"({"status":[]})", R"([])",
                              R"({"pauseProtection":{}})", R"({"pauseProtection":{"until":"tomorrow"}})",
                              R"({"setShowRecentBlocks":{"_0":"true"}})", R"({"setShowRecentBlocks":{}})",
                              R"({"setConfig":{"_0":{}}})", R"({"setSecrets":{"_0":{"deviceID":"d"}}})"})
        EXPECT_THROW(ProviderMessage::fromJsonData(bytes), coding::DecodingError) << bytes;
}

TEST(ProviderMessage, PauseLosesItsFractionOnTheWay) {
    // 14:30:15.750 is written as 14:30:15, cut off and not rounded up. The message read back
    // therefore differs from the one sent, which matters to code that compares the two.
    const ProviderMessage sent = ProviderMessage::pauseProtection(kUntil.addMSecs(750));
    const ProviderMessage read = ProviderMessage::fromJsonData(sent.jsonData());
    EXPECT_EQ(read, ProviderMessage::pauseProtection(kUntil));
    EXPECT_NE(read, sent);
}

TEST(ProviderMessage, PrivateKeyTravelsAsBase64TextReadEscapedOrPlain) {
    const QByteArray bytes = ProviderMessage::setSecrets(sampleSecrets()).jsonData();
    EXPECT_FALSE(bytes.contains("[")) << "never an array of numbers";
    EXPECT_TRUE(bytes.contains("\\/"));
    // The same message with plain solidi, which JSON allows just as well, must decode to the same
    // key.
    QByteArray plain = bytes;
    plain.replace("\\/", "/");
    EXPECT_EQ(ProviderMessage::fromJsonData(plain), ProviderMessage::setSecrets(sampleSecrets()));
}
