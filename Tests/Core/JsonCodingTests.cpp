/*
 * Checks the JSON layer from both ends: records, enums, dates and lists are decoded from text,
 * compared with expected values and, in places, encoded again. Small record types declared here
 * are tied to JSON keys by field lists, which the decoder uses to find members and to build the
 * path reported in an error. Failures are judged by their kind, path and sometimes description, so
 * these are part of what callers can rely on. Dates get a second, independent reader in this code,
 * and the program's readers must agree with it on a long list of odd texts and on a sweep of
 * calendar days. Lists of records are also checked for sharing equal texts between neighbours.
 */
#include "Coding/Json.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::coding;

namespace {

// The enumerators carry no text themselves; their raw values come from the enumCases
// specialisation below.
enum class Tint { deepBlue, paleGreen };

// A required integer beside an optional text: a missing count is an error, a missing note is not.
struct Inner {
    qint64 count = 0;
    std::optional<QString> note;
    bool operator==(const Inner&) const = default;
};

// Holds one member of each shape the decoder has to handle: text, date, enum, list of records,
// optional record, string map and binary data. The defaulted comparison lets a whole round trip be
// checked at once.
struct Outer {
    QString name;
    QDateTime at;
    Tint tint = Tint::deepBlue;
    QList<Inner> items;
    std::optional<Inner> extra;
    QHash<QString, QString> labels;
    QByteArray blob;
    bool operator==(const Outer&) const = default;
};

// The same members, declared in the order of their keys and in the reverse order.
struct Ordered {
    qint64 a = 0;
    std::optional<QString> b;
    bool c = false;
    bool operator==(const Ordered&) const = default;
};

// Names its fields through a static member function, the other way of doing it beside the
// jsonFields specialisations used for Ordered, Inner and Outer.
struct Route {
    QList<QString> allowed;
    std::optional<QList<QString>> more;
    static constexpr auto jsonFields() {
        return fieldList(field("allowed", &Route::allowed), field("more", &Route::more));
    }
    bool operator==(const Route&) const = default;
};

// Has no comparison of its own, so the tests copy its members into an Ordered and compare that.
struct Reversed {
    bool c = false;
    std::optional<QString> b;
    qint64 a = 0;
    static constexpr auto jsonFields() {
        return fieldList(field("c", &Reversed::c), field("b", &Reversed::b), field("a", &Reversed::a));
    }
};

} // namespace

// The specialisations stand outside the unnamed namespace because a template can't be specialised
// from inside an unrelated namespace. They must also come before the first decode or encode that
// would instantiate them.
template <>
inline constexpr auto corvane::coding::jsonFields<Ordered> = fieldList(field("a", &Ordered::a),
                                                                       field("b", &Ordered::b),
                                                                       field("c", &Ordered::c));

// The order of these entries matters too: a test below expects allCases to return deepBlue before
// paleGreen.
template <>
inline constexpr auto corvane::enumCases<Tint> =
    std::to_array<EnumCase<Tint>>({{Tint::deepBlue, "deep_blue"}, {Tint::paleGreen, "pale_green"}});
template <> inline constexpr std::string_view corvane::enumName<Tint> = "Tint";
template <>
inline constexpr auto corvane::coding::jsonFields<Inner> = fieldList(field("count", &Inner::count),
                                                                     field("note", &Inner::note));
template <>
inline constexpr auto corvane::coding::jsonFields<Outer> =
    fieldList(field("name", &Outer::name), field("at", &Outer::at), field("tint", &Outer::tint),
              field("items", &Outer::items), field("extra", &Outer::extra), field("labels", &Outer::labels),
              field("blob", &Outer::blob));

namespace {

// 9007199254740993 is 2^53 + 1, which a double can't hold, so it would come back as
// 9007199254740992 if integers passed through one. "AP8=" is Base64 for the bytes 00 and FF. The
// members "unknown" and "ignored" have no field and must be skipped, with whatever is nested in
// them.
const QByteArray kDocument = R"({"name":"n","at":"2026-03-05T14:30:15.250Z","tint":"pale_green",
    "items":[{"count":9007199254740993},{"count":-1,"note":"x","unknown":[1,2]}],
    "extra":null,"labels":{"a":"b"},"blob":"AP8=","ignored":{"deep":true}})";

// Returns the error so that the caller can look at its kind and path. Only DecodingError is
// caught; another exception would leave the function and fail the test.
DecodingError decodingFailure(const QByteArray& bytes) {
    try {
        decodeJsonBytes<Outer>(bytes);
    } catch (const DecodingError& e) {
        return e;
    }
    // Reached when the broken document decoded after all. The failure is recorded here, and the
    // value returned next only lets the caller's loop go on to its other cases.
    ADD_FAILURE() << "decoded: " << bytes.toStdString();
    return DecodingError(DecodingError::Kind::dataCorrupted, {}, {});
}

} // namespace

TEST(JsonCoding, RecordsRoundTripWithExactIntegersAndAbsentOptionals) {
    const Outer outer = decodeJsonBytes<Outer>(kDocument);
    EXPECT_EQ(outer.name, QStringLiteral("n"));
    EXPECT_EQ(outer.at, QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15, 250), Qt::UTC));
    EXPECT_EQ(outer.tint, Tint::paleGreen);
    // Stops the test on a wrong size, as the lines below index the list.
    ASSERT_EQ(outer.items.size(), 2);
    EXPECT_EQ(outer.items[0].count, Q_INT64_C(9007199254740993));
    EXPECT_FALSE(outer.items[0].note);
    EXPECT_EQ(outer.items[1].note, QStringLiteral("x"));
    EXPECT_FALSE(outer.extra);
    // The length is given because the first byte is zero and would otherwise end the literal at
    // once.
    EXPECT_EQ(outer.blob, QByteArray("\x00\xff", 2));

    // Encoded to a JSON object first, so that the presence of a key can be checked; after
    // decoding, an absent key and a null would look the same.
    const QJsonObject written = encodeJson(outer).toObject();
    EXPECT_FALSE(written.contains(QStringLiteral("extra"))) << "absent optionals are left out, not null";
    EXPECT_FALSE(
        written.value(QStringLiteral("items")).toArray()[0].toObject().contains(QStringLiteral("note")));
    // The default date style writes milliseconds.
    EXPECT_EQ(written.value(QStringLiteral("at")), QStringLiteral("2026-03-05T14:30:15.250Z"));
    EXPECT_EQ(decodeJsonBytes<Outer>(encodeJsonBytes(outer)), outer);
}

// Each document is read into two types with opposite field orders. Unknown keys such as "0", "aa"
// and "ba" sort around and between the known ones, so a search that assumes neighbouring positions
// would go wrong. Keys are matched by case: "A" and "B" don't fill a and b.
TEST(JsonCoding, AMemberIsFoundWhereverItStandsAndWhateverStandsBesideIt) {
    const struct {
        const char* json;
        Ordered read;
    } cases[] = {
        {R"({"a":1,"b":"x","c":true})", {1, QStringLiteral("x"), true}},
        {R"({"c":true,"b":"x","a":1})", {1, QStringLiteral("x"), true}},
        {R"({"0":0,"a":1,"aa":[1],"b":"x","ba":{"a":2},"c":true,"d":null})", {1, QStringLiteral("x"), true}},
        {R"({"a":1,"c":true})", {1, std::nullopt, true}},
        {R"({"b":null,"c":false,"a":-7})", {-7, std::nullopt, false}},
        {R"({"c":true,"a":1,"A":5,"B":"y"})", {1, std::nullopt, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeJsonBytes<Ordered>(c.json), c.read) << c.json;
        const Reversed reversed = decodeJsonBytes<Reversed>(c.json);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        EXPECT_EQ((Ordered{reversed.a, reversed.b, reversed.c}), c.read) << c.json;
    }
    // A required member missing after the others is still missing.
    try {
        // The key "d" stands where "c" would be, so a reader that went by position would take its
        // value, which even has the right type.
        decodeJsonBytes<Ordered>(R"({"a":1,"b":"x","d":true})");
        ADD_FAILURE() << "decoded without c";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingError::Kind::keyNotFound);
    }
}

// Members are read where the parsed document stores them: keys stored as UTF-16 beside ASCII ones,
// repeated keys, numbers kept as fractions and texts outside ASCII read as QJsonValue reads them.
TEST(JsonCoding, MembersReadFromTheDocumentAsQJsonValueReadsThem) {
    const struct {
        const char* json;
        Ordered read;
    } cases[] = {
        {R"({"a":1,"b":"x","a":2,"c":true,"c":false})", {2, QStringLiteral("x"), false}},
        {R"({"a":1,"b":"x","bé":2,"c":true,"é":0})", {1, QStringLiteral("x"), true}},
        {R"({"Ä":1,"a":1,"aé":"y","c":true})", {1, std::nullopt, true}},
        {R"({"":0,"\u0061":3,"c":true})", {3, std::nullopt, true}},
        {R"({"a":7,"b":"Zürich \u2713","c":true})", {7, QStringLiteral(u"Zürich ✓"), true}},
        {R"({"a":100.0,"c":true})", {100, std::nullopt, true}},
        {R"({"a":1e2,"c":true})", {100, std::nullopt, true}},
        {R"({"a":-0,"c":true})", {0, std::nullopt, true}},
        {R"({"a":-9223372036854775808,"c":true})", {std::numeric_limits<qint64>::min(), std::nullopt, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeJsonBytes<Ordered>(c.json), c.read) << c.json;
        const Reversed reversed = decodeJsonBytes<Reversed>(c.json);
        EXPECT_EQ((Ordered{reversed.a, reversed.b, reversed.c}), c.read) << c.json;
    }
    // The same rules hold for list elements, where 2.0 is read as the integer 2.
    EXPECT_EQ(decodeJsonBytes<QList<QString>>(R"(["é","a",""])"),
              (QList<QString>{QStringLiteral(u"é"), QStringLiteral("a"), QString()}));
    EXPECT_EQ(decodeJsonBytes<QList<qint64>>("[0,-1,2.0]"), (QList<qint64>{0, -1, 2}));

    using K = DecodingError::Kind;
    // A missing key is reported with the path of the object that lacks it, here the empty
    // top-level path, and is named only in the description. A value that is present but wrong has
    // its own key in the path. A string where a number belongs is a type mismatch, while 1.5 is a
    // number that doesn't fit and so counts as corrupted data.
    const struct {
        const char* json;
        K kind;
        const char* path;
        // May be null, as for 9223372036854775808 (2^63, one more than qint64 holds); then only
        // the kind and the path are checked.
        const char* description;
    } failures[] = {
        {"{}", K::keyNotFound, "", R"(No value associated with key "a".)"},
        {R"({"a":1})", K::keyNotFound, "", R"(No value associated with key "c".)"},
        {R"({"a":1,"b":"x","bb":true})", K::keyNotFound, "", R"(No value associated with key "c".)"},
        {R"({"a":1,"c":null})", K::valueNotFound, "c", "Expected a value but found null instead."},
        {R"({"a":1.5,"c":true})", K::dataCorrupted, "a", "Parsed JSON number <1.5> does not fit in Int64."},
        {R"({"a":9223372036854775808,"c":true})", K::dataCorrupted, "a", nullptr},
        {R"({"a":"1","c":true})", K::typeMismatch, "a", "Expected an integer but found a string instead."},
        {R"({"a":1,"b":2,"c":true})", K::typeMismatch, "b", "Expected a string but found a number instead."},
        {R"({"a":1,"c":"true"})", K::typeMismatch, "c", "Expected a boolean but found a string instead."},
    };
    for (const auto& f : failures) {
        try {
            decodeJsonBytes<Ordered>(f.json);
            ADD_FAILURE() << "decoded: " << f.json;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), f.kind) << f.json;
            EXPECT_EQ(e.codingPath(), QString::fromLatin1(f.path)) << f.json;
            if (f.description) {
                EXPECT_EQ(e.description(), QString::fromUtf8(f.description)) << f.json;
            }
        }
        // Only the throw is checked here. Reversed lists its fields the other way round, so when
        // two are missing, as in "{}", the first one reported need not be the same.
        EXPECT_THROW(decodeJsonBytes<Reversed>(f.json), DecodingError) << f.json;
    }
    // The wrong element is the second in each list, and the path counts from zero, hence "[1]".
    for (const char* list : {"[1,null]", R"([1,"2"])", "[1,true]"}) {
        try {
            decodeJsonBytes<QList<qint64>>(list);
            ADD_FAILURE() << "decoded: " << list;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.codingPath(), QStringLiteral("[1]")) << list;
        }
    }
}

// Paths join members with dots and list positions with brackets, as in "items[1].note"; a key of a
// string map is written like a member, as in "labels.a". A document that can't be parsed, or whose
// top level has the wrong type, has an empty path.
TEST(JsonCoding, BrokenDocumentsFailWithTheRightKindAndPath) {
    using K = DecodingError::Kind;
    struct Case {
        const char* json;
        K kind;
        const char* path;
    };
    // The valid members other than the name, without braces, to be put in where a case says BASE.
    // Cases that break one of these members spell out the whole document instead, since adding a
    // second copy would repeat a key.
    const QByteArray base =
        R"("at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[],"labels":{},"blob":"")";
    const Case cases[] = {
        {R"({"at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[],"labels":{},"blob":""})",
         K::keyNotFound, ""},
        {"{\"name\":null,BASE}", K::valueNotFound, "name"},
        {"{\"name\":1,BASE}", K::typeMismatch, "name"},
        {"{\"name\":\"n\",BASE,\"extra\":{\"count\":\"1\"}}", K::typeMismatch, "extra.count"},
        {"{\"name\":\"n\",BASE,\"extra\":{\"count\":12.5}}", K::dataCorrupted, "extra.count"},
        {"{\"name\":\"n\",BASE,\"extra\":{\"count\":1,\"note\":false}}", K::typeMismatch, "extra.note"},
        {R"({"name":"n","at":"2026-03-05","tint":"deep_blue","items":[],"labels":{},"blob":""})",
         K::dataCorrupted, "at"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"Deep_Blue","items":[],"labels":{},"blob":""})",
         K::dataCorrupted, "tint"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blu\u0165","items":[],"labels":{},"blob":""})",
         K::dataCorrupted, "tint"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[{}],"labels":{},"blob":""})",
         K::keyNotFound, "items[0]"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":{},"labels":{},"blob":""})",
         K::typeMismatch, "items"},
        {"{\"name\":\"n\",BASE,\"extra\":[]}", K::typeMismatch, "extra"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[{"count":1},[]],"labels":{},"blob":""})",
         K::typeMismatch, "items[1]"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[{"count":1},null],"labels":{},"blob":""})",
         K::valueNotFound, "items[1]"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[{"count":1},{"count":2,"note":7}],"labels":{},"blob":""})",
         K::typeMismatch, "items[1].note"},
        {R"({"name":"n","at":"2026-03-05T14:30:15\u0030Z","tint":"deep_blue","items":[],"labels":{},"blob":""})",
         K::dataCorrupted, "at"},
        {R"({"name":"n","at":"2026-03-05T14:30:1\u0665Z","tint":"deep_blue","items":[],"labels":{},"blob":""})",
         K::dataCorrupted, "at"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[],"labels":{"a":1},"blob":""})",
         K::typeMismatch, "labels.a"},
        {R"({"name":"n","at":"2026-03-05T14:30:15Z","tint":"deep_blue","items":[],"labels":{},"blob":"%%"})",
         K::dataCorrupted, "blob"},
        {"[1]", K::typeMismatch, ""},
        {"{not json", K::dataCorrupted, ""},
    };
    for (const auto& c : cases) {
        // A copy, because replace changes the array in place. Cases without BASE pass through
        // unchanged.
        QByteArray json(c.json);
        json.replace("BASE", base);
        const DecodingError e = decodingFailure(json);
        EXPECT_EQ(e.kind(), c.kind) << c.json;
        EXPECT_EQ(e.codingPath(), QString::fromLatin1(c.path)) << c.json;
    }
}

// An offset is converted, so 13:00+01:00 is noon in UTC, and fractions beyond milliseconds are cut
// off: .123456 gives 123 ms. Seconds and a zone are required, and nothing may follow the zone.
TEST(JsonCoding, InternetDatesAcceptRfc3339AndNothingLooser) {
    const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    const std::pair<const char*, std::optional<QDateTime>> cases[] = {
        {"2026-03-05T12:00:00Z", noon},
        {"2026-03-05T12:00:00.000Z", noon},
        {"2026-03-05T13:00:00+01:00", noon},
        {"2026-03-05t12:00:00z", noon},
        {"2026-03-05T12:00:00.123456Z", noon.addMSecs(123)},
        {"2026-03-05T12:00Z", std::nullopt},
        {"2026-03-05T12:00:00", std::nullopt},
        {"2026-02-30T12:00:00Z", std::nullopt},
        {"2026-03-05T12:00:00.Z", std::nullopt},
        {"2026-03-05T12:00:00Z ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(InternetDate::parse(QString::fromLatin1(text)), expected) << text;

    // Whole-second output drops the 250 ms that were added, without rounding or marking the loss.
    EXPECT_EQ(InternetDate::format(noon.addMSecs(250), false), QStringLiteral("2026-03-05T12:00:00Z"));
    EXPECT_EQ(encodeJson(noon, CodingOptions{DateStyle::wholeSeconds}),
              QStringLiteral("2026-03-05T12:00:00Z"));

    FlexibleISO8601Transcoder transcoder;
    // The transcoder writes milliseconds even when they are zero, and its error quotes the refused
    // text.
    EXPECT_EQ(transcoder.encode(noon), QStringLiteral("2026-03-05T12:00:00.000Z"));
    try {
        transcoder.decode(QStringLiteral("yesterday"));
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Expected an RFC 3339 date, got yesterday"));
    }
}

namespace {

// Dates as they were first read: through a date, a time and an offset converted to UTC. The reader
// counts the instant out itself and must give exactly the same.
std::optional<QDateTime> dateByParts(QStringView text) {
    // Reads exactly count ASCII digits and sets out only on success. The bounds are checked first,
    // so it may be called with positions beyond the end, as the offset branch does.
    const auto digits = [&](qsizetype from, qsizetype count, int& out) {
        if (from + count > text.size())
            return false;
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
                return false;
            value = value * 10 + (text[i].unicode() - '0');
        }
        out = value;
        return true;
    };
    int year, month, day, hour, minute, second;
    // Twenty characters are the least possible: nineteen for the date and time and one for the
    // zone. With the size checked first, the fixed positions up to 18 can be read without further
    // checks, and a failed part returns before an unset number is used.
    if (text.size() < 20 || !digits(0, 4, year) || text[4] != u'-' || !digits(5, 2, month) ||
        text[7] != u'-' || !digits(8, 2, day) || (text[10] != u'T' && text[10] != u't') ||
        !digits(11, 2, hour) || text[13] != u':' || !digits(14, 2, minute) || text[16] != u':' ||
        !digits(17, 2, second))
        return std::nullopt;
    qsizetype i = 19;
    int millis = 0;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype start = ++i;
        // The scale runs 100, 10, 1 and then 0, so ".25" gives 200 + 50 = 250, and digits after
        // the third add nothing: ".9999999" gives 999 and never rounds up to the next second.
        for (int scale = 100; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, scale /= 10)
            millis += (text[i].unicode() - '0') * scale;
        // A dot must be followed by at least one digit.
        if (i == start)
            return std::nullopt;
    }
    int offset = 0;
    if (i < text.size() && (text[i] == u'Z' || text[i] == u'z')) {
        ++i;
    } else if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        int oh, om;
        // The colon's position is checked against the size before it is read, so "+01" at the end
        // of the text is refused without reading past it.
        if (!digits(i + 1, 2, oh) || i + 3 >= text.size() || text[i + 3] != u':' || !digits(i + 4, 2, om) ||
            oh > 23 || om > 59)
            return std::nullopt;
        // In seconds, with the sign applied to hours and minutes together: +05:45 is 18000 + 2700
        // = 20700, and -01:30 is -5400.
        offset = (oh * 3600 + om * 60) * (text[i] == u'-' ? -1 : 1);
        // Steps over the sign, two digits, the colon and two digits.
        i += 6;
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    // Leftover characters are refused here, so "+01:00Z" fails although its offset was read. QDate
    // and QTime turn down what the digits alone allow, such as 30 February, year 0, 24:00 or a
    // 60th second.
    if (i != text.size() || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
}

// Everything a QDateTime shows of itself, so that two dates that compare equal but differ otherwise
// (in their zone, say) don't pass for the same.
QString describe(const std::optional<QDateTime>& date) {
    if (!date)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(date->isValid())
        .arg(int(date->timeSpec()))
        .arg(date->offsetFromUtc())
        .arg(date->toMSecsSinceEpoch())
        .arg(date->toString(Qt::ISODateWithMs));
}

// The text read every way the program reads one: as text, as ASCII, and as a member of a document
// (which keeps an ASCII text in place and reads it there, any other through a copy).
void expectReadAsByParts(const QString& text) {
    // The expected result comes from dateByParts, so the readers under test are compared with
    // separate code and not with each other.
    const QString expected = describe(dateByParts(text));
    EXPECT_EQ(describe(InternetDate::parse(text)), expected) << text.toStdString();
    // True only for texts that survive the trip through Latin-1. Characters beyond it are replaced
    // on the way, so the comparison fails and the one-byte reader is left out for them.
    if (text.size() == text.toLatin1().size() && QString::fromLatin1(text.toLatin1()) == text) {
        const QByteArray latin1 = text.toLatin1();
        EXPECT_EQ(describe(InternetDate::parse(QLatin1StringView(latin1))), expected) << text.toStdString();
    }
    // The text ends up inside two arrays, [["..."]], which is why it is decoded as a list of lists
    // of dates.
    const QByteArray document = "[" + QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact) + "]";
    // Stays empty if decoding throws, and then has to match an expected "none".
    std::optional<QDateTime> read;
    try {
        read = decodeJsonBytes<QList<QList<QDateTime>>>(document).value(0).value(0);
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted) << text.toStdString();
        // The message repeats the refused text unchanged, including odd characters.
        EXPECT_EQ(e.description(), QStringLiteral("Expected an RFC 3339 date, got ") + text);
    }
    EXPECT_EQ(describe(read), expected) << text.toStdString();
    // The strict reader takes just the form with a capital T, a capital Z and no fraction, which
    // is 20 characters long. For a text of that form the expected result may still be none, as
    // with 2026-04-31; any other text must be refused even where the general reader takes it.
    const bool wholeForm = text.size() == 20 && text[10] == u'T' && text[19] == u'Z';
    EXPECT_EQ(describe(InternetDate::parseWholeSeconds(text)), wholeForm ? expected : QStringLiteral("none"))
        << text.toStdString();
}

} // namespace

TEST(JsonCoding, InternetDatesReadAsADateTimeAndOffsetConvertedToUtc) {
    // Among these are offsets that carry the instant out of its year: 0001-01-01T00:30:00+01:00
    // falls in the year before year 1, and 9999-12-31T23:59:59-23:59 in the year 10000. The
    // century years check the leap rule: 2000 has a 29 February, 1900 and 2100 don't.
    const char16_t* const odd[] = {
        u"2026-03-05T14:30:15Z",
        u"2026-03-05t14:30:15z",
        u"2026-03-05T14:30:15.2Z",
        u"2026-03-05T14:30:15.25Z",
        u"2026-03-05T14:30:15.999Z",
        u"2026-03-05T14:30:15.9999999Z",
        u"2026-03-05T14:30:15.000000001Z",
        u"2026-03-05T14:30:15.Z",
        u"2026-03-05T14:30:15.+01:00",
        u"2026-03-05T14:30:15+01:00",
        u"2026-03-05T14:30:15-01:30",
        u"2026-03-05T14:30:15+23:59",
        u"2026-03-05T14:30:15-23:59",
        u"2026-03-05T14:30:15+00:00",
        u"2026-03-05T14:30:15-00:00",
        u"2026-03-05T14:30:15+24:00",
        u"2026-03-05T14:30:15+12:60",
        u"2026-03-05T14:30:15+0100",
        u"2026-03-05T14:30:15+01",
        u"2026-03-05T14:30:15+01:00Z",
        u"2026-03-05T14:30:15.5+05:45",
        u"2026-03-05T14:30:15",
        u"2026-03-05T14:30Z",
        u"2026-03-05 14:30:15Z",
        u"2026-03-05T14:30:15Z ",
        u" 2026-03-05T14:30:15Z",
        u"2026-03-05T14:30:15ZZ",
        u"2026-3-05T14:30:15Z",
        u"+2026-03-05T14:30:15Z",
        u"0000-01-01T00:00:00Z",
        u"0001-01-01T00:00:00Z",
        u"0001-01-01T00:30:00+01:00",
        u"9999-12-31T23:59:59.999Z",
        u"9999-12-31T23:59:59-23:59",
        u"1970-01-01T00:00:00Z",
        u"1969-12-31T23:59:59.999Z",
        u"1900-02-29T00:00:00Z",
        u"2000-02-29T00:00:00Z",
        u"2024-02-29T12:00:00Z",
        u"2100-02-29T12:00:00Z",
        u"2026-04-31T00:00:00Z",
        u"2026-00-10T00:00:00Z",
        u"2026-13-10T00:00:00Z",
        u"2026-01-00T00:00:00Z",
        u"2026-01-32T00:00:00Z",
        u"2026-03-05T24:00:00Z",
        u"2026-03-05T23:60:00Z",
        u"2026-03-05T23:59:60Z",
        u"2026-03-05T1a:30:15Z",
        u"2026-03-05T14:30:1\u0665Z",
        u"\uff12026-03-05T14:30:15Z",
        u"2026-03-05T14:30:15\u2212"
        "01:00",
        u"2026-03-05T14:30:15.\u0665Z",
        u"2026-03-05T14:30:15\u00a0Z",
        u"",
        u"2026",
    };
    for (const char16_t* text : odd)
        expectReadAsByParts(QString::fromUtf16(text));
    // Every day of the months of years where the calendar's rules change, at times and offsets that
    // move some of them across a day, a month or a year.
    for (const int year :
         {1, 2, 4, 99, 100, 399, 400, 401, 1600, 1899, 1900, 1969, 1970, 2000, 2024, 2100, 9999})
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day)
                for (const char* rest : {"T00:00:00.001-00:01", "T23:59:59.999+00:01", "T12:34:56Z"})
                    expectReadAsByParts(QStringLiteral("%1-%2-%3")
                                            .arg(year, 4, 10, QLatin1Char('0'))
                                            .arg(month, 2, 10, QLatin1Char('0'))
                                            .arg(day, 2, 10, QLatin1Char('0')) +
                                        QLatin1StringView(rest));
}

// A text equal to the same member of the record before it in a list is shared with it, never one that
// differs however little: in case, length, a character beyond ASCII, or where it is stored.
TEST(JsonCoding, ListedRecordsShareOnlyTextsEqualToTheOnesBefore) {
    const struct {
        const char16_t* before;
        const char16_t* after;
    } cases[] = {
        {u"ready", u"ready"},
        {u"ready", u"Ready"},
        {u"ready", u"read"},
        {u"read", u"ready"},
        {u"", u""},
        {u"", u"x"},
        {u"x", u""},
        {u"Zürich", u"Zürich"},
        {u"Zürich", u"Zurich"},
        {u"deep_blu\u0165", u"deep_bluе"},
        {u"ab\u0100", u"ab\u0101"},
        {u"\u2713", u"\u2713"},
        {u"e\u0301", u"\u00e9"},
    };
    for (const auto& c : cases) {
        const QString before = QString::fromUtf16(c.before);
        const QString after = QString::fromUtf16(c.after);
        const QJsonArray listed{QJsonObject{{QStringLiteral("count"), 1}, {QStringLiteral("note"), before}},
                                QJsonObject{{QStringLiteral("count"), 2}, {QStringLiteral("note"), after}}};
        // The records are written out and parsed again, so the two notes come from the document
        // and can't share storage merely because the test's strings did.
        const QList<Inner> read = decodeJsonBytes<QList<Inner>>(QJsonDocument(listed).toJson());
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0].note, before);
        EXPECT_EQ(read[1].note, after);
        // Sharing is not checked when both texts are empty; their values are still compared above.
        if (!before.isEmpty() || !after.isEmpty()) {
            EXPECT_EQ(read[1].note->isSharedWith(*read[0].note), before == after) << after.toStdString();
        }
    }
    // Lists of texts likewise, only when every text is equal and in the same order.
    const auto routes = decodeJsonBytes<QList<Route>>(R"([{"allowed":["a","b"],"more":["x"]},
        {"allowed":["a","b"],"more":["x"]},{"allowed":["a","b","c"]},{"allowed":["a","b"],"more":["x"]},
        {"allowed":["b","a"],"more":["x","x"]},{"allowed":[],"more":[]},{"allowed":[],"more":[]}])");
    // The elements are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(routes.size(), 7);
    const QList<QString> ab{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(routes[1], (Route{ab, QList<QString>{QStringLiteral("x")}}));
    EXPECT_TRUE(routes[1].allowed.isSharedWith(routes[0].allowed));
    EXPECT_TRUE(routes[1].more->isSharedWith(*routes[0].more));
    EXPECT_EQ(routes[2], (Route{ab + QList<QString>{QStringLiteral("c")}, std::nullopt}));
    // Record 3 equals record 0 but follows record 2, whose list has a third text. Its list
    // therefore must not be shared with the one just before it.
    EXPECT_EQ(routes[3], routes[0]);
    EXPECT_FALSE(routes[3].allowed.isSharedWith(routes[2].allowed));
    EXPECT_EQ(routes[4],
              (Route{{QStringLiteral("b"), QStringLiteral("a")}, QList<QString>(2, QStringLiteral("x"))}));
    // An empty list that is present stays an empty list and doesn't become an absent optional.
    EXPECT_EQ(routes[6], (Route{{}, QList<QString>{}}));
    // In the first document the second list starts like the one before it and then has a number.
    // Matching the earlier list must not hide the wrong element, so decoding still has to throw.
    for (const char* broken :
         {R"([{"allowed":["a"]},{"allowed":["a",1]}])", R"([{"allowed":["a"]},{"allowed":[null]}])"})
        EXPECT_THROW(decodeJsonBytes<QList<Route>>(broken), DecodingError) << broken;

    // Absent before, present after, and the other way round.
    const auto read = decodeJsonBytes<QList<Inner>>(R"([{"count":1},{"count":2,"note":"x"},{"count":3},
        {"count":4,"note":"x"},{"count":5,"note":null},{"count":6,"note":"x"}])");
    ASSERT_EQ(read.size(), 6);
    EXPECT_EQ(read[1].note, QStringLiteral("x"));
    // A missing note must not take over the text of the record before it; the explicit null in
    // record 4 is treated the same way.
    EXPECT_FALSE(read[2].note);
    EXPECT_EQ(read[3].note, QStringLiteral("x"));
    EXPECT_FALSE(read[4].note);
    EXPECT_EQ(read[5].note, QStringLiteral("x"));
}

TEST(JsonCoding, RawValuesAreExactAndOrdered) {
    EXPECT_EQ(rawValue(Tint::paleGreen), QStringLiteral("pale_green"));
    EXPECT_EQ(fromRawValue<Tint>(u"deep_blue"), Tint::deepBlue);
    EXPECT_FALSE(fromRawValue<Tint>(u"deep_blue "));
    EXPECT_FALSE(fromRawValue<Tint>(u"DEEP_BLUE"));
    EXPECT_FALSE(fromRawValue<Tint>(u"deep_blu"));
    EXPECT_FALSE(fromRawValue<Tint>(u"")) << "no case is empty";
    // A character beyond Latin-1 whose low byte is the raw value's is another character.
    EXPECT_FALSE(fromRawValue<Tint>(u"deep_blu\u0165"));
    // The cases come in the order in which the enumCases entries list them.
    EXPECT_EQ(allCases<Tint>(), (QList<Tint>{Tint::deepBlue, Tint::paleGreen}));
}

TEST(JsonCoding, ScalarsAtTheTopAndNonFiniteNumbers) {
    // A slash needs no escape when read, though one of the layouts below writes it with one.
    EXPECT_EQ(decodeJsonBytes<QString>("\"a/b\""), QStringLiteral("a/b"));
    EXPECT_EQ(decodeJsonBytes<std::optional<qint64>>("null"), std::nullopt);
    EXPECT_EQ(serializeJson(QJsonValue(true)), "true");
    // A second value after the first is an error, not ignored; white space around a single value
    // is fine, as the next lines show.
    EXPECT_THROW(decodeJsonBytes<qint64>("1 2"), DecodingError);
    EXPECT_EQ(decodeJsonBytes<QList<qint64>>(" \n\t[1,2] \r\n"), (QList<qint64>{1, 2}));
    // The additional parentheses are needed because the comma between the template arguments would
    // split the macro's argument.
    EXPECT_TRUE((decodeJsonBytes<QHash<QString, bool>>("  {\"a\":true}").value(QStringLiteral("a"))));
    for (const char* broken : {"[1] [2]", "{} x", "[1,]", "", " ", "[", "\"open"})
        EXPECT_THROW(decodeJsonBytes<QJsonValue>(broken), DecodingError) << broken;
    // JSON has no way to write an infinite number, so encoding one throws instead of putting
    // something else in its place.
    EXPECT_THROW(encodeJson(std::numeric_limits<double>::infinity()), EncodingError);
    // 2^63 is one too many for qint64, while -2^63 on the next line is its lowest value and must
    // be read exactly.
    EXPECT_THROW(decodeJsonBytes<qint64>("9223372036854775808"), DecodingError);
    EXPECT_EQ(decodeJsonBytes<qint64>("-9223372036854775808"), std::numeric_limits<qint64>::min());
}

TEST(JsonCoding, WriterLayoutEscapesEverySlashAndKeepsKeysInOrder) {
    // The keys are given with "b/c" first, but QJsonObject keeps them sorted, so "a" comes first
    // in the output.
    const QJsonValue value = QJsonObject{{"b/c", QJsonArray{"x/y", 1}}, {"a", "https://example.com/"}};
    const JsonLayout wire = requestBodyLayout;
    const QByteArray text = serializeJson(value, wire);
    // This layout indents by four spaces a level and escapes slashes in keys as well as in values.
    EXPECT_EQ(text, "{\n    \"a\": \"https:\\/\\/example.com\\/\",\n    \"b\\/c\": [\n        \"x\\/y\",\n"
                    "        1\n    ]\n}");
    // The escapes are a matter of writing only: reading the text gives back the same value.
    EXPECT_EQ(parseJson(text), value);
    EXPECT_EQ(serializeJson(QJsonValue("a/b"), wire), "\"a\\/b\"");
    // Without a layout argument the output is compact and the slash stays as it is.
    EXPECT_EQ(serializeJson(QJsonArray{"/"}), "[\"/\"]");
    EXPECT_EQ(serializeJson(QJsonValue(qint64(9007199254740993)), wire), "9007199254740993");
    EXPECT_EQ(serializeJson(QJsonObject{{"k", QJsonObject{{"y", QJsonValue::Null}}}}, wire),
              "{\n    \"k\": {\n        \"y\": null\n    }\n}");
}

// With the wholeSeconds style, reading is as strict as writing: a fraction, an offset or a small
// letter is refused, even if the instant is the same noon.
TEST(JsonCoding, WholeSecondDatesReadOnlyTheFormTheyWrite) {
    const CodingOptions whole{DateStyle::wholeSeconds};
    const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(decodeJson<QDateTime>(QStringLiteral("2026-03-05T12:00:00Z"), whole), noon);
    // Each text with whether the default reader takes it.
    const std::pair<const char*, bool> others[] = {
        {"2026-03-05T12:00:00.000Z", true}, {"2026-03-05T13:00:00+01:00", true},
        {"2026-03-05t12:00:00Z", true},     {"2026-03-05T12:00:00z", true},
        {"2026-02-30T12:00:00Z", false},    {"2026-03-05T12:00:00Z ", false},
    };
    for (const auto& [text, lenientReads] : others) {
        const QString value = QString::fromLatin1(text);
        EXPECT_FALSE(InternetDate::parseWholeSeconds(value)) << text;
        try {
            // The option has to reach the date reader through decodeJson; were it dropped, the
            // first four texts would decode and the failure below would be recorded.
            decodeJson<QDateTime>(value, whole);
            ADD_FAILURE() << "read " << text;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted) << text;
        }
        // Shows which refusals are due to the strict form alone: the first four texts are valid
        // for the default reader, the last two for neither.
        EXPECT_EQ(InternetDate::parse(value).has_value(), lenientReads) << text;
    }
}
