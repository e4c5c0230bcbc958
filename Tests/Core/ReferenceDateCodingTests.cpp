/*
 * Tests the JSON form in which dates are numbers of seconds from the start of 2001 in UTC, and the
 * reading of objects whose single known member names a case. A small local record with a date, an
 * optional date and a count is sent through the encoder and back under the platform's default
 * coding. Exact bytes are compared as well as values, so a change in number formatting fails too.
 */
#include "Coding/CaseObject.h"
#include "Coding/Json.h"
#include "Coding/ReferenceDate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::coding;

namespace {

// Covers a required date, an optional one and an unsigned 64-bit count, which has values that JSON
// coding here must refuse.
struct Stamp {
    QDateTime at;
    std::optional<QDateTime> since;
    quint64 count = 0;
    bool operator==(const Stamp&) const = default;
};

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

// Lists the members that coding reads and writes. A specialization must be declared before the
// first use that would instantiate the template for this type, so it stands ahead of the tests.
template <>
inline constexpr auto corvane::coding::jsonFields<Stamp> = fieldList(field("at", &Stamp::at),
                                                                     field("since", &Stamp::since),
                                                                     field("count", &Stamp::count));

TEST(ReferenceDateCoding, DatesAreSecondsSince2001) {
    // Half a second before the epoch gives -0.5, so the fraction counts backwards along with the
    // sign. The 250 ms of the 2026 date become .25.
    const std::pair<QDateTime, QByteArray> cases[] = {
        {utc(2001, 1, 1, 0, 0, 0), "0"},
        {utc(2026, 3, 5, 14, 30, 15, 250), "794413815.25"},
        {utc(2000, 12, 31, 23, 59, 59, 500), "-0.5"},
        {ReferenceDate::distantPast(), "-63114076800"},
    };
    for (const auto& [date, number] : cases) {
        const QByteArray json = encodeJsonBytes(Stamp{date, {}, 0}, platformDefaultCoding);
        // The empty optional date leaves no member behind.
        EXPECT_EQ(json, "{\"at\":" + number + ",\"count\":0}") << number.toStdString();
        EXPECT_EQ(decodeJsonBytes<Stamp>(json, platformDefaultCoding).at, date) << number.toStdString();
    }
    // Both programs stamp records with the same distant past.
    EXPECT_EQ(ReferenceDate::secondsSince(ReferenceDate::distantPast()), ReferenceDate::distantPastSeconds);
}

TEST(ReferenceDateCoding, RoundTripsByteForByte) {
    // Fractions of 1 ms and 999 ms have no exact binary form, and the 1999 date is negative, so
    // both test the rounding back to milliseconds. The count is 2^63 - 1, which a double can't
    // hold exactly, so it must pass through as an integer.
    const Stamp stamp{utc(2026, 3, 5, 14, 30, 15, 1), utc(1999, 7, 1, 3, 4, 5, 999),
                      quint64(std::numeric_limits<qint64>::max())};
    const QByteArray first = encodeJsonBytes(stamp, platformDefaultCoding);
    const Stamp decoded = decodeJsonBytes<Stamp>(first, platformDefaultCoding);
    EXPECT_EQ(decoded, stamp);
    EXPECT_EQ(encodeJsonBytes(decoded, platformDefaultCoding), first);
    // A fraction finer than a millisecond is kept to the nearest millisecond.
    EXPECT_EQ(decodeJsonBytes<Stamp>(R"({"at":0.0004996,"count":1})", platformDefaultCoding).at,
              ReferenceDate::epoch());
}

TEST(ReferenceDateCoding, RefusesWhatIsNoDateOrNoCount) {
    using K = DecodingError::Kind;
    // Text in place of a number is a type mismatch, while a number outside the usable range is
    // corrupt data. The last count, 2^64 - 1, would fit the field's type but is above the signed
    // 64-bit maximum and is refused.
    const std::pair<const char*, K> cases[] = {
        {R"({"at":"2026-03-05T14:30:15Z","count":0})", K::typeMismatch},
        {R"({"at":1e300,"count":0})", K::dataCorrupted},
        {R"({"at":0,"count":-1})", K::dataCorrupted},
        {R"({"at":0,"count":1.5})", K::dataCorrupted},
        {R"({"at":0,"count":18446744073709551615})", K::dataCorrupted},
    };
    for (const auto& [json, kind] : cases) {
        // Caught by hand because the error's kind is checked as well; a decode that succeeds is
        // reported as a failure.
        try {
            decodeJsonBytes<Stamp>(json, platformDefaultCoding);
            ADD_FAILURE() << "decoded " << json;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), kind) << json;
        }
    }
    // A count that JSON can't carry exactly is refused rather than rounded.
    EXPECT_THROW(encodeJson(std::numeric_limits<quint64>::max()), EncodingError);
}

TEST(CaseObject, FindsTheOneCaseMember) {
    const DecodeContext root{CodingOptions{}, {}};
    // Exactly one of the listed names must be present, and unknown members such as "other" don't
    // count. The index is the position in the list of names, so "b" gives 1. The payload's context
    // carries the path "b", which places later errors inside that member.
    const CaseObject found = CaseObject::read(parseJson(R"({"b":{"x":1},"other":2})"), {"a", "b"}, root);
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(found.payload.value(QStringLiteral("x")).toInt(), 1);
    EXPECT_EQ(found.payloadContext.path.text(), QStringLiteral("b"));

    // No member, only an unknown one, two known ones, and a name in the wrong letter case: each
    // leaves a count of known names other than one.
    for (const char* json : {"{}", R"({"other":{}})", R"({"a":{},"b":{}})", R"({"A":{}})"}) {
        try {
            CaseObject::read(parseJson(json), {"a", "b"}, root);
            ADD_FAILURE() << "read " << json;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch) << json;
            EXPECT_EQ(e.description(), QStringLiteral("Invalid number of keys found, expected one.")) << json;
        }
    }
    // The name matches here, but the payload must be an object.
    EXPECT_THROW(CaseObject::read(parseJson(R"({"a":true})"), {"a", "b"}, root), DecodingError);
    // A case without values is still written with an empty object as its payload.
    EXPECT_EQ(serializeJson(CaseObject::write("a", {})), "{\"a\":{}}");
}
