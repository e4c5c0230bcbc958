/*
 * Tests the user record: the initials derived from name or email, and its JSON form. Encoding
 * leaves out absent optional fields, and decoding accepts a missing key or null for them and
 * ignores unknown keys. Required fields must be present with the right type, or DecodingError is
 * thrown.
 */
#include "Models/Account/User.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::coding;

namespace {

User user(const QString& name, const QString& email) {
    return {QStringLiteral("u_1"), email, name, false, QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())};
}

} // namespace

TEST(User, Initials) {
    struct Case {
        const char16_t* name;
        const char16_t* email;
        const char16_t* initials;
    };
    // Initials come from the first two words, so Byron adds nothing, and runs of spaces count as
    // one gap. A blank name falls back to the email, and with both empty the result is empty. In
    // the ß row one letter turns into SS, so the result can be longer than two letters; in the
    // last row the accent stays with its E.
    const Case cases[] = {
        {u"Ada Lovelace Byron", u"ada@example.com", u"AL"},
        {u"  ada   lovelace ", u"x@example.com", u"AL"},
        {u"ada", u"x@example.com", u"A"},
        {u"", u"bo@example.com", u"B"},
        {u"   ", u"bo@example.com", u"B"},
        {u"ada\tlovelace", u"x@example.com", u"A"}, // a tab does not separate words
        {u"ada\nlovelace", u"x@example.com", u"A"},
        {u"", u"", u""},
        {u"ßtefan öz", u"x@example.com", u"SSÖ"},                                 // full upper-case mapping
        {u"e\u0301lise \U0001F600smile", u"x@example.com", u"E\u0301\U0001F600"}, // whole characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(user(QString::fromUtf16(c.name), QString::fromUtf16(c.email)).initials(),
                  QString::fromUtf16(c.initials))
            << QString::fromUtf16(c.name).toStdString();
}

TEST(User, JsonLeavesOutAbsentFieldsAndReadsThemBack) {
    User plain = user(QStringLiteral("Ada"), QStringLiteral("ada@example.com"));
    plain.country = QStringLiteral("NG");
    const QJsonObject encoded = encodeJson(plain).toObject();
    // QJsonObject returns its keys sorted, so the list is alphabetical. Country appears because it
    // was set; phone, currency and trial fields are absent and have no key.
    EXPECT_EQ(encoded.keys(), (QStringList{"country", "createdAt", "email", "id", "mfaEnabled", "name"}));
    EXPECT_EQ(decodeJson<User>(encoded), plain);

    User full = plain;
    full.mfaEnabled = true;
    full.phoneE164 = QStringLiteral("+2348000000000");
    // The 250 ms part must survive the trip through text, so writing whole seconds only would make
    // the comparison below fail.
    full.phoneVerifiedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, QTimeZone::utc());
    full.preferredCurrency = QStringLiteral("NGN");
    // False is a known answer and must come back as false, not as an absent value.
    full.trialUsed = false;
    EXPECT_EQ(decodeJsonBytes<User>(encodeJsonBytes(full)), full);
}

TEST(User, DecodingRules) {
    // An empty name is accepted, a null phone reads as absent, and the unknown companyName key is
    // passed over.
    const QByteArray body = R"({"id":"u_1","email":"a@example.com","name":"","mfaEnabled":false,
        "createdAt":"2026-03-05T14:30:15Z","phoneE164":null,"companyName":"ignored"})";
    const User decoded = decodeJsonBytes<User>(body);
    EXPECT_EQ(decoded.createdAt, QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15), QTimeZone::utc()));
    EXPECT_EQ(decoded.phoneE164, std::nullopt);
    EXPECT_EQ(decoded.trialUsed, std::nullopt);

    // In order: mfaEnabled missing, name null, mfaEnabled as text, and trialUsed as text. The last
    // shows that an optional field may be absent but not of the wrong type.
    const QByteArray broken[] = {
        R"({"id":"u_1","email":"a@example.com","name":"","createdAt":"2026-03-05T14:30:15Z"})",
        R"({"id":"u_1","email":"a@example.com","name":null,"mfaEnabled":false,"createdAt":"2026-03-05T14:30:15Z"})",
        R"({"id":"u_1","email":"a@example.com","name":"","mfaEnabled":"no","createdAt":"2026-03-05T14:30:15Z"})",
        R"({"id":"u_1","email":"a@example.com","name":"","mfaEnabled":false,"createdAt":"2026-03-05T14:30:15Z",
            "trialUsed":"yes"})",
    };
    for (const QByteArray& bytes : broken)
        EXPECT_THROW(decodeJsonBytes<User>(bytes), DecodingError) << bytes.toStdString();
}
