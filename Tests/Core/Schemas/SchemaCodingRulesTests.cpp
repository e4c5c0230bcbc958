// The reading and writing rules that every schema follows, shown on real schemas: null and
// missing members, wrong types, unknown members, 64-bit integers, enumerations, dates,
// envelopes, unions, free-form `json` objects, equality, hashing and the writer's layout.

#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/LocationSchemas.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/SessionSchemas.h"
#include "API/Schemas/SignInPayloads.h"
#include "API/Schemas/TwoFactorSchemas.h"
#include "API/Schemas/UserSchemas.h"
#include "SchemaChecks.h"

#include <QSet>

#include <limits>

using namespace corvane;
using namespace corvane::coding;
using namespace corvane::Components::Schemas;
using corvane::test::jsonObject;
using corvane::test::readingFailure;
using K = DecodingError::Kind;

namespace {

// Tests break copies of this text with QByteArray::replace, which matches exact bytes and changes
// nothing when the text is not found. Changing the spacing around a replaced member would
// therefore leave the document intact, and its case would report "read although broken". The
// members companyName, phoneE164, phoneVerifiedAt and taxId are left out on purpose, because one
// test relies on their absence.
const QByteArray kUser =
    R"({"country":"NG","createdAt":"2025-11-02T08:00:00Z","email":"ada@example.com","id":"u1",
    "isStaff":false,"mfaEnabled":false,"mfaRequired":false,"name":"Ada","notifications":{"accountPush":true,
    "announcementsPush":false,"productNews":false,"renewalEmail":true,"renewalPush":true,"renewalWhatsapp":false,
    "securityEmail":true,"securityPush":true},"preferredCurrency":"USD","referralCode":"R1","status":"active",
    "trialUsed":false})";

// A session body with "$" standing for further members.
QByteArray session(const QByteArray& more = {}) {
    // The argument is raw member text without braces or a leading comma, since the comma is added
    // here. kUser goes in byte for byte, which lets a test swap the whole user with replace(kUser,
    // ...). Without an argument the body has exactly four members, a number the first test counts
    // on.
    QByteArray body =
        R"({"accessToken":"at","csrfToken":"csrf","expiresAt":"2026-03-05T14:30:15Z","user":)" + kUser;
    if (!more.isEmpty())
        body += ',' + more;
    return body + '}';
}

QByteArray location(const QByteArray& more = {}) {
    // Built like session(): probe and residential are absent unless the caller passes them, and
    // the text ends without a brace so that more members can follow.
    QByteArray body =
        R"({"capacityState":"ready","city":"London","code":"lon","country":"UK","countryCode":"GB",
        "dedicatedAvailable":0,"loadBand":"low","status":"online","supportsDedicated":false)";
    if (!more.isEmpty())
        body += ',' + more;
    return body + '}';
}

// One broken document with the error it must give. The read has already happened when the case is
// built, so an exception other than DecodingError escapes before any case in the list is checked.
struct FailureCase {
    const char* label;
    // Empty when the document was read without an error, which expectFailures reports as a failure
    // of the test.
    std::optional<DecodingError> failure;
    K kind;
    // Members are joined by dots and list elements counted from 0, as in "data[1].probe.port". An
    // empty path means the document's root.
    const char* path;
};

// ASSERT_TRUE returns from this function only. A case that unexpectedly reads ends the rest of its
// list, since there is no error to look into, but the calling test carries on with its next
// statement.
void expectFailures(std::initializer_list<FailureCase> cases) {
    for (const FailureCase& c : cases) {
        // All cases share the same check lines, so the label is what tells them apart in a failure
        // message.
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(c.failure) << "read although broken";
        EXPECT_EQ(c.failure->kind(), c.kind) << c.failure->what();
        EXPECT_EQ(c.failure->codingPath(), QString::fromLatin1(c.path));
    }
}

} // namespace

TEST(SchemaCodingRules, OptionalMembersAbsentOrNullGiveNoValueAndAreLeftOutWhenWritten) {
    const Session absent = decodeJsonBytes<Session>(session());
    const Session null = decodeJsonBytes<Session>(session(R"("refreshToken":null)"));
    EXPECT_FALSE(absent.refreshToken);
    // After reading, nothing records whether the member was null or absent, so both documents give
    // equal values.
    EXPECT_EQ(absent, null);
    const QJsonObject written = encodeJson(null).toObject();
    EXPECT_FALSE(written.contains(QStringLiteral("refreshToken")));
    // The four left are accessToken, csrfToken, expiresAt and user.
    EXPECT_EQ(written.size(), 4);

    const User user = decodeJsonBytes<User>(kUser);
    // Joined with ||, the check passes only if none of the four has a value.
    EXPECT_FALSE(user.companyName || user.phoneE164 || user.phoneVerifiedAt || user.taxId);
    QJsonObject nulls = jsonObject(kUser);
    for (const char* key : {"companyName", "phoneE164", "phoneVerifiedAt", "taxId"})
        nulls.insert(QLatin1StringView(key), QJsonValue::Null);
    EXPECT_EQ(decodeJson<User>(nulls), user);

    // A nested optional record, and one written with nothing set.
    EXPECT_EQ(encodeJsonBytes(UpdateUserPayload{}), "{}");
    // Leaving out unset members applies at both levels: the six preferences not named here must
    // not appear in the nested object either.
    UpdateUserPayload patch;
    patch.name = QStringLiteral("Ada");
    patch.notifications = NotificationPreferencesPatch{.accountPush = true, .securityPush = false};
    EXPECT_EQ(encodeJsonBytes(patch),
              R"({"name":"Ada","notifications":{"accountPush":true,"securityPush":false}})");
    // False is a value and must be written. A writer that tested the bool instead of its presence
    // would give {} here.
    EXPECT_EQ(encodeJsonBytes(UpdatePushTokenPayload{.enabled = false}), R"({"enabled":false})");
    EXPECT_EQ(encodeJsonBytes(UpdateDevicePayload{.adFilter = false}), R"({"adFilter":false})");
}

TEST(SchemaCodingRules, BrokenDocumentsFailWithTheRightErrorAtTheRightPlace) {
    // The path depends on the kind of error. A missing member is reported at the record that lacks
    // it: without csrfToken the path is empty, without accountPush it is user.notifications. A
    // null or wrong value is reported at the member itself. The kinds divide in a similar way:
    // typeMismatch means the wrong sort of JSON value, such as "3" for unread, while dataCorrupted
    // means the right sort with unusable content, such as 3.5, or 9223372036854775808, which is
    // one above the qint64 maximum.
    expectFailures({
        {"required member missing", readingFailure<Session>(QByteArray(R"({"accessToken":"at","expiresAt":
            "2026-03-05T14:30:15Z","user":)") + kUser + "}"),
         K::keyNotFound, ""},
        {"required member null",
         readingFailure<Session>(
             session(R"("refreshToken":"r")").replace(R"("csrfToken":"csrf")", R"("csrfToken":null)")),
         K::valueNotFound, "csrfToken"},
        {"optional text given a number", readingFailure<Session>(session(R"("refreshToken":5)")),
         K::typeMismatch, "refreshToken"},
        {"optional text given false", readingFailure<Session>(session(R"("refreshToken":false)")),
         K::typeMismatch, "refreshToken"},
        {"bool given a text",
         readingFailure<User>(QByteArray(kUser).replace(R"("isStaff":false)", R"("isStaff":"false")")),
         K::typeMismatch, "isStaff"},
        {"bool given a number", readingFailure<UpdatePushTokenPayload>(QByteArray(R"({"enabled":1})")),
         K::typeMismatch, "enabled"},
        {"int64 given a text", readingFailure<UnreadCount>(QByteArray(R"({"unread":"3"})")), K::typeMismatch,
         "unread"},
        {"int64 given a fraction", readingFailure<UnreadCount>(QByteArray(R"({"unread":3.5})")),
         K::dataCorrupted, "unread"},
        {"int64 beyond the range",
         readingFailure<UnreadCount>(QByteArray(R"({"unread":9223372036854775808})")), K::dataCorrupted,
         "unread"},
        {"int64 far beyond the range", readingFailure<UnreadCount>(QByteArray(R"({"unread":-1e30})")),
         K::dataCorrupted, "unread"},
        {"list given an object", readingFailure<WireGuardPeer>(QByteArray(R"({"allowedIps":{},"endpoint":"e",
            "nodeId":"n","persistentKeepalive":25,"publicKey":"k","role":"backup"})")),
         K::typeMismatch, "allowedIps"},
        {"list element of the wrong type", readingFailure<WireGuardPeer>(QByteArray(R"({"allowedIps":["a",1],
            "endpoint":"e","nodeId":"n","persistentKeepalive":25,"publicKey":"k","role":"backup"})")),
         K::typeMismatch, "allowedIps[1]"},
        {"record given an array", readingFailure<Session>(QByteArray("[]")), K::typeMismatch, ""},
        {"nested record given a text", readingFailure<Session>(session().replace(kUser, "\"ada\"")),
         K::typeMismatch, "user"},
        {"deep member missing", readingFailure<Session>(session().replace(R"("accountPush":true,)", "")),
         K::keyNotFound, "user.notifications"},
        {"enumeration given a number", readingFailure<User>(QByteArray(kUser).replace(R"("active")", "1")),
         K::typeMismatch, "status"},
        {"enumeration case name instead of raw value",
         readingFailure<User>(QByteArray(kUser).replace(R"("active")", R"("pendingDeletion")")),
         K::dataCorrupted, "status"},
        {"enumeration raw value in other letter case",
         readingFailure<User>(QByteArray(kUser).replace(R"("USD")", R"("usd")")), K::dataCorrupted,
         "preferredCurrency"},
        {"list of enumerations with an unknown value",
         readingFailure<MfaRequiredResult>(
             QByteArray(R"({"challengeToken":"c","expiresAt":"2026-03-05T14:30:15Z",
            "methods":["totp","sms"],"status":"mfa_required"})")),
         K::dataCorrupted, "methods[1]"},
        {"date given a number",
         readingFailure<WebHandoff>(QByteArray(R"({"expiresAt":1741185015,"token":"t"})")), K::typeMismatch,
         "expiresAt"},
        {"date without a time",
         readingFailure<WebHandoff>(QByteArray(R"({"expiresAt":"2026-03-05","token":"t"})")),
         K::dataCorrupted, "expiresAt"},
        {"optional record given a text", readingFailure<Location>(location(R"("probe":"lon:1")")),
         K::typeMismatch, "probe"},
        {"optional record missing a member", readingFailure<Location>(location(R"("probe":{"host":"h"})")),
         K::keyNotFound, "probe"},
        {"not JSON at all", readingFailure<Session>(QByteArray("{\"accessToken\":")), K::dataCorrupted, ""},
    });
}

TEST(SchemaCodingRules, ErrorTextsNameWhatWentWrong) {
    const auto date = readingFailure<WebHandoff>(QByteArray(R"({"expiresAt":"2026-03-05","token":"t"})"));
    ASSERT_TRUE(date);
    // The whole message is fixed here, including the rejected text at its end.
    EXPECT_EQ(date->description(), QStringLiteral("Expected an RFC 3339 date, got 2026-03-05"));

    const auto status = readingFailure<User>(QByteArray(kUser).replace(R"("active")", R"("closed")"));
    ASSERT_TRUE(status);
    // Only two parts of this message are fixed: the schema type, written with a dot between the
    // outer and nested name, and the rejected value.
    EXPECT_TRUE(status->description().contains(QStringLiteral("User.StatusPayload"))) << status->what();
    EXPECT_TRUE(status->description().contains(QStringLiteral("closed"))) << status->what();
}

TEST(SchemaCodingRules, TheFirstFailingMemberInDeclarationOrderIsReported) {
    // "city" comes before "code", "code" before "status"; the document's own order is irrelevant.
    const auto failure = readingFailure<Location>(QByteArray(R"({"status":5,"code":5,"city":5})"));
    ASSERT_TRUE(failure);
    // The three wrong types are not reached, because capacityState comes before them and is
    // required. Its absence is reported at the root, hence the empty path.
    EXPECT_EQ(failure->codingPath(), QStringLiteral("")) << "capacityState is missing first";
    // Starting from a complete location leaves only code and status broken. Reading stops at the
    // first of them, so the error for status does not show.
    QJsonObject body = jsonObject(location());
    body.insert(QStringLiteral("status"), 5);
    body.insert(QStringLiteral("code"), 5);
    const auto second = readingFailure<Location>(body);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->codingPath(), QStringLiteral("code"));
}

TEST(SchemaCodingRules, UnknownMembersAreIgnoredEverywhere) {
    const Session plain = decodeJsonBytes<Session>(session());
    // The unknown values include a nested list and a null, so skipping has to work for any shape
    // of value, not just for plain texts.
    const Session extra =
        decodeJsonBytes<Session>(session(R"("sessionId":"s","ttl":[1,{"x":null}],"user2":null)"));
    EXPECT_EQ(plain, extra);
    EXPECT_EQ(encodeJson(extra).toObject().keys(),
              (QStringList{"accessToken", "csrfToken", "expiresAt", "user"}));

    // The envelope follows the same rule, even when the unknown member stands before data.
    const auto enveloped = decodeJsonBytes<DataSession>("{\"meta\":{\"page\":1},\"data\":" + session() + "}");
    EXPECT_EQ(enveloped.data, plain);
}

TEST(SchemaCodingRules, Int64ValuesAreExactOverTheWholeRange) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would come back as
    // 9007199254740992. The value survives only if integers never pass through a double. 1e3 and
    // 25.0 are accepted because their values are whole, although they are not spelled as plain
    // integers.
    const std::pair<const char*, qint64> cases[] = {
        {"0", 0},
        {"-1", -1},
        {"9007199254740993", Q_INT64_C(9007199254740993)},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"1e3", 1000},
        {"25.0", 25},
    };
    for (const auto& [text, expected] : cases) {
        const auto count = decodeJsonBytes<UnreadCount>(QByteArray(R"({"unread":)") + text + "}");
        EXPECT_EQ(count.unread, expected) << text;
        // Reading back what was written shows that the writer keeps the exact value too, also at
        // both ends of the range.
        EXPECT_EQ(decodeJsonBytes<UnreadCount>(encodeJsonBytes(count)).unread, expected) << text;
    }
    EXPECT_EQ(encodeJsonBytes(UnreadCount{Q_INT64_C(9007199254740993)}), R"({"unread":9007199254740993})");
}

TEST(SchemaCodingRules, DatesReadWithOrWithoutFractionsAndAreWrittenWithMilliseconds) {
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 30, 15), Qt::UTC);
    // An offset is converted, not dropped: 15:30:15+01:00 is the same instant as 14:30:15Z. A
    // fraction of .250 adds 250 ms. A space in place of the T and a bare number of seconds are
    // refused, even as text.
    const std::pair<const char*, std::optional<QDateTime>> cases[] = {
        {"2026-03-05T14:30:15Z", at},
        {"2026-03-05T14:30:15.250Z", at.addMSecs(250)},
        {"2026-03-05T15:30:15+01:00", at},
        {"2026-03-05T14:30:15.2\u0663Z", std::nullopt}, // only ASCII digits
        {"2026-03-05 14:30:15Z", std::nullopt},
        {"1741185015", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // The lambda runs at once and turns a DecodingError into an empty optional, so readable
        // and unreadable texts can share one loop. Any other exception still ends the test.
        const auto handoff = [&]() -> std::optional<WebHandoff> {
            try {
                return decodeJsonBytes<WebHandoff>(QByteArray(R"({"token":"t","expiresAt":")") + text +
                                                   "\"}");
            } catch (const DecodingError&) {
                return std::nullopt;
            }
        }();
        EXPECT_EQ(handoff ? std::optional(handoff->expiresAt) : std::nullopt, expected) << text;
    }
    // The fraction is written even when it is zero, so a date read without one does not come back
    // in the same spelling.
    EXPECT_EQ(encodeJsonBytes(WebHandoff{at, QStringLiteral("t")}),
              R"({"expiresAt":"2026-03-05T14:30:15.000Z","token":"t"})");
}

TEST(SchemaCodingRules, EnvelopesRequireDataExceptTheNullableFamily) {
    // Nullable envelopes tolerate a missing or null data, but not a wrong one: 5 or {} in place of
    // a user still fails instead of becoming an empty value. In the list case the first location
    // is sound and the second has a text for port, hence index 1 in data[1].probe.port.
    expectFailures({
        {"single without data", readingFailure<DataUser>(QByteArray("{}")), K::keyNotFound, ""},
        {"single with null data", readingFailure<DataUser>(QByteArray(R"({"data":null})")), K::valueNotFound,
         "data"},
        {"list without data", readingFailure<DataListLocation>(QByteArray("{}")), K::keyNotFound, ""},
        {"list with a bad element",
         readingFailure<DataListLocation>("{\"data\":[" + location() + "," +
                                          location(R"("probe":{"host":"h","port":"1"})") + "]}"),
         K::typeMismatch, "data[1].probe.port"},
        {"nullable with a wrong payload", readingFailure<DataNullable<User>>(QByteArray(R"({"data":5})")),
         K::typeMismatch, "data"},
        {"nullable with a broken payload", readingFailure<DataNullable<User>>(QByteArray(R"({"data":{}})")),
         K::keyNotFound, "data"},
    });

    // An empty list satisfies the requirement for data; only its absence or a wrong value is an
    // error.
    EXPECT_TRUE(decodeJsonBytes<DataListLocation>(R"({"data":[]})").data.isEmpty());
    EXPECT_EQ(decodeJsonBytes<DataListLocation>("{\"data\":[" + location() + "]}").data.size(), 1);

    const auto none = decodeJsonBytes<DataNullable<User>>("{}");
    EXPECT_FALSE(none.data);
    // Null and absent data give equal envelopes, and both are written as {} without a data member.
    EXPECT_EQ(decodeJsonBytes<DataNullable<User>>(R"({"data":null,"other":1})"), none);
    EXPECT_EQ(encodeJsonBytes(none), "{}");
    const auto some = decodeJsonBytes<DataNullable<User>>("{\"data\":" + kUser + "}");
    ASSERT_TRUE(some.data);
    EXPECT_EQ(some.data->name, QStringLiteral("Ada"));
    EXPECT_FALSE(some == none);

    EXPECT_EQ(encodeJsonBytes(DataIDResult{{QStringLiteral("card_1")}}), R"({"data":{"id":"card_1"}})");
    // These two are settled at compile time: if an envelope's payload type changes, the file stops
    // building rather than failing a test.
    static_assert(std::is_same_v<DataUser::DataPayload, User>);
    static_assert(std::is_same_v<DataVerifyOtpResult::DataPayload, DataVerifyOtpResultPayload>);
}

TEST(SchemaCodingRules, UnionsChooseTheirAlternativeByStatus) {
    const QByteArray mfa = R"({"data":{"status":"mfa_required","challengeToken":"ch","expiresAt":
        "2026-03-05T14:40:00Z","methods":["passkey","recovery_code"]}})";
    const auto required = decodeJsonBytes<DataVerifyOtpResult>(mfa);
    // get_if gives null when another alternative is held. Otherwise it points into required, so
    // the pointer is valid only as long as that value lives.
    const auto* pending = std::get_if<MfaRequiredResult>(&required.data.value);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->methods, (QList{MfaRequiredResult::MethodsPayloadPayload::passkey,
                                       MfaRequiredResult::MethodsPayloadPayload::recoveryCode}));
    EXPECT_EQ(decodeJsonBytes<DataVerifyOtpResult>(encodeJsonBytes(required)), required);
    // The status that chose the alternative must be written again, or the text could not be read
    // back into the same union.
    EXPECT_EQ(encodeJson(required).toObject()[u"data"].toObject()[u"status"], QStringLiteral("mfa_required"));

    const auto signedIn = decodeJsonBytes<DataVerifyOtpResult>(
        R"({"data":{"status":"authenticated","isNewUser":true,"session":)" + session() + "}}");
    // The status "authenticated" selects AuthenticatedResult in this union and SignInCompleted in
    // the one for DataMfaVerifyResult below. Which record a status stands for is thus decided by
    // each union, not by the text alone.
    const auto* done = std::get_if<AuthenticatedResult>(&signedIn.data.value);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isNewUser);
    EXPECT_FALSE(signedIn == required);

    const auto stepUp = decodeJsonBytes<DataMfaVerifyResult>(
        R"({"data":{"status":"step_up_granted","validUntil":"2026-03-05T15:00:00Z"}})");
    ASSERT_TRUE(std::holds_alternative<StepUpGranted>(stepUp.data.value));
    EXPECT_EQ(encodeJsonBytes(stepUp),
              R"({"data":{"status":"step_up_granted","validUntil":"2026-03-05T15:00:00.000Z"}})");
    const auto completed = decodeJsonBytes<DataMfaVerifyResult>(
        R"({"data":{"status":"authenticated","session":)" + session() + "}}");
    EXPECT_TRUE(std::holds_alternative<SignInCompleted>(completed.data.value));

    // A status the union does not know is a keyNotFound error at the union itself, even if another
    // union accepts it, as with mfa_required here. A null or non-text status is reported at
    // data.status. Once an alternative is chosen, its own errors come through with their full
    // path, as in data.methods[0]. An alternative read alone still checks its status, so it
    // refuses both another record's status and the case name stepUpGranted.
    expectFailures({
        {"status naming no alternative",
         readingFailure<DataMfaVerifyResult>(
             QByteArray(R"({"data":{"status":"mfa_required","validUntil":"2026-03-05T15:00:00Z"}})")),
         K::keyNotFound, "data"},
        {"status missing", readingFailure<DataVerifyOtpResult>(QByteArray(R"({"data":{"isNewUser":true}})")),
         K::keyNotFound, "data"},
        {"status null", readingFailure<DataVerifyOtpResult>(QByteArray(R"({"data":{"status":null}})")),
         K::valueNotFound, "data.status"},
        {"status not a text", readingFailure<DataVerifyOtpResult>(QByteArray(R"({"data":{"status":1}})")),
         K::typeMismatch, "data.status"},
        {"alternative broken inside",
         readingFailure<DataVerifyOtpResult>(QByteArray(mfa).replace("passkey", "sms")), K::dataCorrupted,
         "data.methods[0]"},
        {"union given a list", readingFailure<DataVerifyOtpResult>(QByteArray(R"({"data":[]})")),
         K::typeMismatch, "data"},
        {"alternative read alone with the other status",
         readingFailure<SignInCompleted>(R"({"status":"step_up_granted","session":)" + session() + "}"),
         K::dataCorrupted, "status"},
        {"alternative read alone with the case name",
         readingFailure<StepUpGranted>(
             QByteArray(R"({"status":"stepUpGranted","validUntil":"2026-03-05T15:00:00Z"})")),
         K::dataCorrupted, "status"},
    });
    // The kind alone would not tell an unknown status from a missing one, so the message has to
    // quote the value.
    const auto unknown = readingFailure<DataVerifyOtpResult>(QByteArray(R"({"data":{"status":"locked"}})"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(
        unknown->description(),
        QStringLiteral("The oneOf structure does not contain the provided discriminator value 'locked'."));
}

TEST(SchemaCodingRules, FreeFormObjectsKeepEveryJsonValueAsItCame) {
    const QByteArray options =
        R"({"data":{"challenge":"Y2g","count":3,"ratio":3.5,"digit":"3","none":null,"big":9007199254740993,)"
        R"("list":[1,{"x":true}],"empty":{},"timeout":60000}})";
    // No schema describes the members inside data, so they are kept as JSON values in
    // additionalProperties. The nine entries include none, whose null is kept here although a
    // declared optional member would lose it.
    const DataOptions decoded = decodeJsonBytes<DataOptions>(options);
    const QJsonObject& entries = decoded.data.additionalProperties;
    EXPECT_EQ(entries.size(), 9);
    // The variant's type shows how a number is held: 3 as a 64-bit integer, 3.5 as a double. The
    // text "3" must not turn into a number.
    EXPECT_EQ(entries[u"count"].toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(entries[u"ratio"].toVariant().typeId(), QMetaType::Double);
    EXPECT_TRUE(entries[u"digit"].isString());
    EXPECT_TRUE(entries[u"none"].isNull());
    EXPECT_EQ(encodeJson(decoded), QJsonValue(jsonObject(options)));
    // This looks at the digits actually written. Had big passed through a double, the text would
    // end in 2 instead of 3.
    EXPECT_TRUE(encodeJsonBytes(decoded).contains("\"big\":9007199254740993"));

    // Whole numbers are integers, and stay so through a round trip.
    EXPECT_EQ(decodeJsonBytes<DataOptions>(encodeJsonBytes(decoded)), decoded);
    // A single changed number deep inside the free-form part is enough to make two values unequal.
    EXPECT_FALSE(decoded == decodeJsonBytes<DataOptions>(QByteArray(options).replace("3.5", "3")));
    // Both hashes use seed 0, because equal values are only bound to hash alike under the same
    // seed.
    EXPECT_EQ(qHash(decoded, 0), qHash(decodeJsonBytes<DataOptions>(options), 0));

    const auto empty = decodeJsonBytes<MfaVerifyPayload>(R"({"method":"passkey","assertion":{}})");
    // An empty object is a present value: assertion is set with no entries and is written as {},
    // unlike an absent one, which would be left out.
    ASSERT_TRUE(empty.assertion);
    EXPECT_TRUE(empty.assertion->additionalProperties.isEmpty());
    EXPECT_EQ(encodeJsonBytes(empty), R"({"assertion":{},"method":"passkey"})");
    expectFailures({
        {"free-form given a text",
         readingFailure<MfaVerifyPayload>(QByteArray(R"({"method":"passkey","assertion":"x"})")),
         K::typeMismatch, "assertion"},
        {"free-form given a list", readingFailure<DataOptions>(QByteArray(R"({"data":[]})")), K::typeMismatch,
         "data"},
    });
}

TEST(SchemaCodingRules, EqualityAndHashingTakeEveryMember) {
    const Session a = decodeJsonBytes<Session>(session());
    Session b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));
    // One changed text among otherwise equal members must be noticed.
    b.csrfToken = QStringLiteral("other");
    EXPECT_FALSE(a == b);

    const Location bare = decodeJsonBytes<Location>(location());
    const Location unavailable = decodeJsonBytes<Location>(location(R"("residential":{"available":false})"));
    EXPECT_FALSE(bare == unavailable);
    // The third element equals bare and was read separately, so a size of 2 needs both steps of
    // the set to work: equal hashes to find the candidate and == to recognise it.
    const QSet<Location> set{bare, unavailable, decodeJsonBytes<Location>(location())};
    EXPECT_EQ(set.size(), 2);

    const auto onlyNew = decodeJsonBytes<MfaVerifyPayload>(R"({"method":"totp","trustBrowser":false})");
    // False and absent are different values, so comparing only what the optional holds, with false
    // as the default, would be wrong.
    EXPECT_FALSE(onlyNew == decodeJsonBytes<MfaVerifyPayload>(R"({"method":"totp"})"));
    // Unequal values are generally allowed to share a hash, so this asks for more than QSet needs:
    // the presence of trustBrowser has to feed into the hash.
    EXPECT_NE(qHash(onlyNew, 0), qHash(decodeJsonBytes<MfaVerifyPayload>(R"({"method":"totp"})"), 0));
}

TEST(SchemaCodingRules, EnumerationsAndCodingKeysMatchTextsExactly) {
    EXPECT_EQ(fromRawValue<MfaVerifyPayload::MethodPayload>(u"recovery_code"),
              MfaVerifyPayload::MethodPayload::recoveryCode);
    // Neither the case name nor a raw value with a trailing space matches; nothing is trimmed or
    // converted before the comparison.
    EXPECT_FALSE(fromRawValue<MfaVerifyPayload::MethodPayload>(u"recoveryCode"));
    EXPECT_FALSE(fromRawValue<MfaVerifyPayload::MethodPayload>(u"totp "));
    // Both records nest a type called ClientPayload, but the two are separate types, so a value of
    // one cannot be passed where the other is expected.
    static_assert(!std::is_same_v<MfaVerifyPayload::ClientPayload, VerifyOtpPayload::ClientPayload>);

    // The keys are listed in ascending order and include the optional refreshToken, whether or not
    // a given session has one.
    EXPECT_EQ(codingKeys<Session>(),
              (QStringList{"accessToken", "csrfToken", "expiresAt", "refreshToken", "user"}));
    // The two are session and status, so the member that selects the alternative counts as a key
    // of the record.
    EXPECT_EQ(codingKeys<SignInCompleted>().size(), 2);
    EXPECT_EQ(codingKey<UpdatePushTokenPayload>(u"enabled"), QStringLiteral("enabled"));
    EXPECT_FALSE(codingKey<UpdatePushTokenPayload>(u"Enabled"));
    // The word protected is reserved in C++ and cannot name a member, so the key must be the
    // document's spelling and not the member's.
    EXPECT_EQ(codingKey<ExitIp>(u"protected"), QStringLiteral("protected"));
}

TEST(SchemaCodingRules, RequestBodiesCanBeLaidOutForTheWire) {
    const DeviceConfigRequest request{QStringLiteral("dip/1"), QStringLiteral("lon")};
    // The layout changes only the spelling: four spaces of indent, a space after the colon, a
    // final line break, and each slash written as \/, so dip/1 becomes dip\/1.
    const QByteArray wire =
        encodeJsonBytes(request, {}, JsonLayout{.prettyPrinted = true, .escapedSlashes = true});
    EXPECT_EQ(wire, "{\n    \"dedicatedIpId\": \"dip\\/1\",\n    \"locationCode\": \"lon\"\n}\n");
    // The escaped slash reads back as a plain one, so both layouts stand for the same request.
    EXPECT_EQ(decodeJsonBytes<DeviceConfigRequest>(wire), request);
    // Without a layout the output is compact, has no final line break and leaves slashes alone.
    EXPECT_EQ(encodeJsonBytes(request), R"({"dedicatedIpId":"dip/1","locationCode":"lon"})");
}
