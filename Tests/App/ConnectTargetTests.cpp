/*
 * Checks the JSON form, accessors and equality of ConnectTarget, and the equality of
 * ConnectionSettings. A target is smart, a location with its code, or a dedicated IP with its id
 * and location code. It is written as an object whose one member is named after the case, and
 * decoding turns that back into an equal target or throws DecodingError.
 */
#include "Preferences/ConnectTarget.h"
#include "Preferences/ConnectionSettings.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

using namespace corvane;
using corvane::coding::DecodingError;

namespace {

ConnectTarget decode(const QByteArray& json) {
    return coding::decodeJsonBytes<ConnectTarget>(json, coding::platformDefaultCoding);
}

} // namespace

// Encoding is compared byte for byte, so a renamed or reordered member would show. Smart has
// nothing to carry but is still written with an empty object.
TEST(ConnectTarget, JsonFormIsOneMemberNamedAfterTheCase) {
    const std::pair<ConnectTarget, QByteArray> cases[] = {
        {ConnectTarget::location(QStringLiteral("x")), R"({"location":{"code":"x"}})"},
        {ConnectTarget::dedicatedIP(QStringLiteral("x"), QStringLiteral("y")),
         R"({"dedicatedIP":{"id":"x","locationCode":"y"}})"},
        {ConnectTarget::smart(), R"({"smart":{}})"},
    };
    for (const auto& [target, json] : cases) {
        EXPECT_EQ(coding::encodeJsonBytes(target), json);
        EXPECT_EQ(decode(json), target) << json.toStdString();
    }
}

// Only members named after a case are counted: "note" beside "location" leaves one, though the
// object has two members.
TEST(ConnectTarget, DecodingIgnoresOrderAndUnknownMembers) {
    const std::pair<QByteArray, ConnectTarget> cases[] = {
        {R"({"dedicatedIP":{"locationCode":"y","id":"x"}})",
         ConnectTarget::dedicatedIP(QStringLiteral("x"), QStringLiteral("y"))},
        {R"({"smart":{"extra":1}})", ConnectTarget::smart()},
        {R"({"location":{"code":"x"},"note":1})", ConnectTarget::location(QStringLiteral("x"))},
        {R"({"location":{"code":"x","name":"X"}})", ConnectTarget::location(QStringLiteral("x"))},
    };
    for (const auto& [json, target] : cases)
        EXPECT_EQ(decode(json), target) << json.toStdString();
}

TEST(ConnectTarget, DecodingFailures) {
    const QString wrongCount = QStringLiteral("Invalid number of keys found, expected one.");
    // An empty description means that any DecodingError will do; the wording, kind and path are
    // checked only for a wrong count. Names compare exactly, so "Location" counts as none, just
    // like {}. Smart needs an object as its value, which is why true and null fail.
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {"{}", wrongCount},
        {R"({"location":{"code":"x"},"smart":{}})", wrongCount},
        {R"({"location":{"code":"x"},"dedicatedIP":{"id":"a","locationCode":"b"},"smart":{}})", wrongCount},
        {R"({"Location":{"code":"x"}})", wrongCount},
        {R"({"smart":true})", std::nullopt},
        {R"({"smart":null})", std::nullopt},
        {R"({"dedicatedIP":{"id":"x"}})", std::nullopt},
        {R"({"location":{"code":5}})", std::nullopt},
        {R"({"location":{"code":null}})", std::nullopt},
        {R"(["smart"])", std::nullopt},
    };
    for (const auto& [json, description] : cases) {
        try {
            decode(json);
            // Reached only when decode() returned a value instead of throwing.
            ADD_FAILURE() << "decoded " << json.toStdString();
        } catch (const DecodingError& e) {
            if (description) {
                EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch) << json.toStdString();
                EXPECT_EQ(e.description(), *description) << json.toStdString();
                EXPECT_EQ(e.codingPath(), QString()) << "at the object's own path";
            }
        }
    }
}

TEST(ConnectTarget, Accessors) {
    // A location whose code happens to be "smart" gives the same locationCode() as the smart
    // target. Only isSmart() tells the two apart, so code that compares location codes would mix
    // them up.
    const ConnectTarget location = ConnectTarget::location(QStringLiteral("smart"));
    EXPECT_FALSE(location.isSmart());
    EXPECT_EQ(location.locationCode(), QStringLiteral("smart"));
    EXPECT_EQ(location.dedicatedIPID(), std::nullopt);

    const ConnectTarget dedicated =
        ConnectTarget::dedicatedIP(QStringLiteral("d1"), QStringLiteral("nl-ams"));
    EXPECT_EQ(dedicated.locationCode(), QStringLiteral("nl-ams"));
    EXPECT_EQ(dedicated.dedicatedIPID(), QStringLiteral("d1"));

    EXPECT_TRUE(ConnectTarget::smart().isSmart());
    EXPECT_EQ(ConnectTarget::smart().locationCode(), QStringLiteral("smart"));
    EXPECT_EQ(ConnectTarget::smart().dedicatedIPID(), std::nullopt);
}

TEST(ConnectTarget, EqualityAndHashingCoverCaseAndPayload) {
    const ConnectTarget a = ConnectTarget::dedicatedIP(QStringLiteral("d1"), QStringLiteral("x"));
    const ConnectTarget b = ConnectTarget::dedicatedIP(QStringLiteral("d1"), QStringLiteral("y"));
    EXPECT_NE(a, b);
    EXPECT_NE(ConnectTarget::location(QStringLiteral("smart")), ConnectTarget::smart());
    // The same text in another case is another target, even when the dedicated IP's location code
    // is empty.
    EXPECT_NE(ConnectTarget::location(QStringLiteral("d1")),
              ConnectTarget::dedicatedIP(QStringLiteral("d1"), {}));
    // Five entries with a and smart given twice leave three, which needs equal targets to hash
    // alike.
    const QSet<ConnectTarget> set{a, b, a, ConnectTarget::smart(), ConnectTarget::smart()};
    EXPECT_EQ(set.size(), 3);
}

// Trusted networks compare as a list and not as a set, so the same names in another order make the
// settings unequal.
TEST(ConnectionSettings, TrustedNamesCompareInOrder) {
    const ConnectionSettings ab{true, true, true, true, {QStringLiteral("A"), QStringLiteral("B")}};
    ConnectionSettings ba = ab;
    ba.trustedNetworks = {QStringLiteral("B"), QStringLiteral("A")};
    EXPECT_NE(ab, ba);
    ConnectionSettings noKillSwitch = ab;
    noKillSwitch.killSwitch = false;
    EXPECT_NE(ab, noKillSwitch);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(ab, (ConnectionSettings{true, true, true, true, {QStringLiteral("A"), QStringLiteral("B")}}));
}
