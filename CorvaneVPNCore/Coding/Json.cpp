/*
 * Maps Qt's JSON values to C++ values and back, strictly: a wrong kind, an inexact integer or
 * unusable text throws instead of becoming a default. Each decoder checks the kind first and the
 * content second, and reports through DecodeContext::fail(), which adds the path to the error. The
 * narrower integer decoders build on the qint64 one, and dates follow the style chosen in the
 * context's options. parseJson() and serializeJson() connect these values to bytes and also handle
 * documents that are a bare string, number or literal.
 */
#include "Coding/Json.h"

#include <cmath>
#include <limits>

namespace corvane::coding {

QString CodingPath::text() const {
    QList<const CodingPath*> chain;
    // Runs from the innermost step outwards and prepends, so the chain ends up in document order.
    // A step with neither key nor index, such as the top level, adds nothing.
    for (const CodingPath* p = this; p; p = p->parent)
        if (!p->key.isEmpty() || p->index >= 0)
            chain.prepend(p);
    QString out;
    for (const CodingPath* p : chain) {
        // An index attaches without a dot and a later key gets one: "data", "peers", 0, "endpoint"
        // becomes "data.peers[0].endpoint".
        if (p->index >= 0) {
            out += QLatin1Char('[') + QString::number(p->index) + QLatin1Char(']');
        } else {
            if (!out.isEmpty())
                out += QLatin1Char('.');
            out += p->key.toString();
        }
    }
    return out;
}

// Throws on every call, so decoders can end in it without returning a value. The path is turned
// into text only at this point.
void DecodeContext::fail(DecodingError::Kind kind, const QString& description) const {
    throw DecodingError(kind, path.text(), description);
}

namespace {

const char* kindName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a string";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    // Covers an undefined value, which is what QJsonObject::value() gives for an absent key.
    default:
        return "nothing";
    }
}

// Throws a type mismatch naming what was expected and what the document held.
[[noreturn]] void mismatch(const QJsonValue& value, const DecodeContext& context, const char* expected) {
    context.fail(DecodingError::Kind::typeMismatch,
                 QStringLiteral("Expected %1 but found %2 instead.")
                     .arg(QLatin1String(expected), QLatin1String(kindName(value))));
}

// The exact integer a number holds, or nothing when it is fractional or out of range. The parser
// keeps a whole number that fits as an integer, exactly; toInteger() gives it, or the default for a
// number kept as a fraction or beyond 64 bits, which a second default tells apart from a real one.
std::optional<qint64> exactInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const qint64 integer = value.toInteger(0);
    // A result of 0 is ambiguous: a real 0 stays 0 with the default 1, while 1.5 gives 0 and then
    // 1 and is refused.
    if (integer != 0 || value.toInteger(1) == 0)
        return integer;
    return std::nullopt;
}

} // namespace

QJsonObject requireObject(const QJsonValue& value, const DecodeContext& context) {
    // Tested first because toObject() turns any other kind into an empty object without complaint;
    // the array and string versions guard against the same.
    if (!value.isObject())
        mismatch(value, context, "an object");
    return value.toObject();
}

QJsonArray requireArray(const QJsonValue& value, const DecodeContext& context) {
    if (!value.isArray())
        mismatch(value, context, "an array");
    return value.toArray();
}

QString requireString(const QJsonValue& value, const DecodeContext& context) {
    if (!value.isString())
        mismatch(value, context, "a string");
    return value.toString();
}

bool JsonCoder<bool>::decode(const QJsonValue& v, const DecodeContext& c) {
    if (!v.isBool())
        mismatch(v, c, "a boolean");
    return v.toBool();
}

qint64 JsonCoder<qint64>::decode(const QJsonValue& v, const DecodeContext& c) {
    // Keeps the two errors apart: a string is a type mismatch, while a number such as 1.5 is
    // corrupted data.
    if (!v.isDouble())
        mismatch(v, c, "an integer");
    if (auto i = exactInteger(v))
        return *i;
    c.fail(DecodingError::Kind::dataCorrupted,
           QStringLiteral("Parsed JSON number <%1> does not fit in Int64.").arg(v.toDouble()));
}

int JsonCoder<int>::decode(const QJsonValue& v, const DecodeContext& c) {
    const qint64 value = JsonCoder<qint64>::decode(v, c);
    // Compared while still 64 bits wide, since the cast would silently change a value outside the
    // range.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        c.fail(DecodingError::Kind::dataCorrupted,
               QStringLiteral("Parsed JSON number <%1> does not fit in Int32.").arg(value));
    return int(value);
}

quint64 JsonCoder<quint64>::decode(const QJsonValue& v, const DecodeContext& c) {
    // Going through qint64 limits the range to 9223372036854775807; larger numbers already fail
    // there.
    const qint64 value = JsonCoder<qint64>::decode(v, c);
    if (value < 0)
        c.fail(DecodingError::Kind::dataCorrupted,
               QStringLiteral("Parsed JSON number <%1> does not fit in UInt64.").arg(value));
    return quint64(value);
}

QJsonValue JsonCoder<quint64>::encode(quint64 v, const EncodeContext&) {
    // Same upper limit as decode(), because QJsonValue stores integers as qint64 and the cast
    // would make a larger value negative.
    if (v > quint64(std::numeric_limits<qint64>::max()))
        throw EncodingError(QStringLiteral("Unable to encode the integer %1 exactly in JSON.").arg(v));
    return qint64(v);
}

quint16 JsonCoder<quint16>::decode(const QJsonValue& v, const DecodeContext& c) {
    const qint64 value = JsonCoder<qint64>::decode(v, c);
    // Without this test 65536 would wrap to 0 in the cast.
    if (value < 0 || value > 65535)
        c.fail(DecodingError::Kind::dataCorrupted,
               QStringLiteral("Parsed JSON number <%1> does not fit in UInt16.").arg(value));
    return quint16(value);
}

double JsonCoder<double>::decode(const QJsonValue& v, const DecodeContext& c) {
    if (!v.isDouble())
        mismatch(v, c, "a number");
    return v.toDouble();
}

QJsonValue JsonCoder<double>::encode(double v, const EncodeContext&) {
    // Qt's JSON writer would put null in place of NaN or an infinity, losing the value silently.
    if (!std::isfinite(v))
        throw EncodingError(QStringLiteral("Unable to encode the non-finite number %1 in JSON.").arg(v));
    return v;
}

QDateTime JsonCoder<QDateTime>::decode(const QJsonValue& v, const DecodeContext& c) {
    // This style carries dates as numbers and ends inside this block; the text styles go on to
    // decodeText().
    if (c.options.dates == DateStyle::secondsSinceReferenceDate) {
        if (!v.isDouble())
            mismatch(v, c, "a number");
        if (auto date = ReferenceDate::dateFromSeconds(v.toDouble()))
            return *date;
        c.fail(DecodingError::Kind::dataCorrupted,
               QStringLiteral("Parsed JSON number <%1> is no date.").arg(v.toDouble()));
    }
    return decodeText(requireString(v, c), c);
}

QDateTime JsonCoder<QDateTime>::decodeText(const QString& text, const DecodeContext& c) {
    // decode() never calls this in the numeric style, so the test serves callers that already hold
    // a text.
    if (c.options.dates == DateStyle::secondsSinceReferenceDate)
        mismatch(QJsonValue(text), c, "a number");
    // The whole-second style also refuses fractions and offsets that the general parser would
    // take.
    const bool whole = c.options.dates == DateStyle::wholeSeconds;
    if (auto date = whole ? InternetDate::parseWholeSeconds(text) : InternetDate::parse(text))
        return *date;
    c.fail(DecodingError::Kind::dataCorrupted,
           (whole ? QStringLiteral("Expected a whole-second UTC date, got ")
                  : QStringLiteral("Expected an RFC 3339 date, got ")) +
               text);
}

QJsonValue JsonCoder<QDateTime>::encode(const QDateTime& v, const EncodeContext& c) {
    if (c.options.dates == DateStyle::secondsSinceReferenceDate)
        return ReferenceDate::secondsSince(v);
    // Any other text style drops the milliseconds, so 15.250 seconds are written as "15Z".
    return InternetDate::format(v, c.options.dates == DateStyle::fractionalSeconds);
}

QUrl JsonCoder<QUrl>::decode(const QJsonValue& v, const DecodeContext& c) {
    const QString text = requireString(v, c);
    const QUrl url(text, QUrl::StrictMode);
    // Strict mode refuses malformed text rather than repairing it. Only the syntax is judged, so a
    // relative reference such as "a/b" passes.
    if (text.isEmpty() || !url.isValid())
        c.fail(DecodingError::Kind::dataCorrupted, QStringLiteral("Invalid URL string."));
    return url;
}

QUuid JsonCoder<QUuid>::decode(const QJsonValue& v, const DecodeContext& c) {
    const QString text = requireString(v, c);
    const QUuid uuid = QUuid::fromString(text);
    // fromString() answers unreadable text with the null UUID, so an all-zero UUID is refused as
    // well. The length admits only the form without braces, since the braced one has 38
    // characters.
    if (uuid.isNull() || text.size() != 36)
        c.fail(DecodingError::Kind::dataCorrupted,
               QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    return uuid;
}

QJsonValue JsonCoder<QUuid>::encode(const QUuid& v, const EncodeContext&) {
    return v.toString(QUuid::WithoutBraces).toUpper();
}

QByteArray JsonCoder<QByteArray>::decode(const QJsonValue& v, const DecodeContext& c) {
    const QString text = requireString(v, c);
    // The abort option makes a stray character an error; by default Qt skips it. Characters
    // outside Latin-1 become "?", which is not in the Base64 alphabet, so they fail too.
    const auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        c.fail(DecodingError::Kind::dataCorrupted, QStringLiteral("Encountered Data is not valid Base64."));
    return result.decoded;
}

QJsonValue parseJson(const QByteArray& bytes) {
    const auto invalid = [] {
        return DecodingError(DecodingError::Kind::dataCorrupted, {},
                             QStringLiteral("The given data was not valid JSON."));
    };
    // Whitespace is skipped only to look at the first significant byte; the parser still receives
    // all the bytes.
    qsizetype start = 0;
    while (start < bytes.size() &&
           (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' || bytes[start] == '\r'))
        ++start;
    QJsonParseError error{};
    if (start < bytes.size() && (bytes[start] == '{' || bytes[start] == '[')) {
        // The common case, parsed in place: bodies are objects or arrays.
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            throw invalid();
        if (document.isObject())
            return document.object();
        return document.array();
    }
    // Wrapped in an array so that a bare string, number or literal is a document too.
    const QJsonDocument document = QJsonDocument::fromJson('[' + bytes + ']', &error);
    // Wrapping turns 42 into [42]. Empty input becomes [] and "1,2" becomes two elements, so the
    // size test refuses both.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw invalid();
    return document.array().first();
}

QByteArray serializeJson(const QJsonValue& value, JsonLayout layout) {
    const auto format = layout.prettyPrinted ? QJsonDocument::Indented : QJsonDocument::Compact;
    QByteArray text;
    if (value.isObject()) {
        text = QJsonDocument(value.toObject()).toJson(format);
    } else if (value.isArray()) {
        text = QJsonDocument(value.toArray()).toJson(format);
    } else {
        // QJsonDocument takes only an object or an array at the top, so other values are wrapped
        // too; compact output leaves just the two brackets to cut, [42] giving 42.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        text = wrapped.mid(1, wrapped.size() - 2);
    }
    // Qt ends indented output with a newline, which is removed so that both layouts end at the
    // last character of the value.
    if (text.endsWith('\n'))
        text.chop(1);
    // A slash stands only inside a string or key of JSON text, and no other byte of UTF-8 text
    // is 0x2F, so a plain replacement is exact.
    if (layout.escapedSlashes)
        text.replace("/", "\\/");
    return text;
}

} // namespace corvane::coding
