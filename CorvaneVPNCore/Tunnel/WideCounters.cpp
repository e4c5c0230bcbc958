/*
 * Scans JSON as text to find a member of the outermost object, and reads or overwrites its value
 * there without parsing the rest. topLevelValue() does the search, stepping over each key and
 * value in turn; takeWide() and putWide() use it from opposite sides of the coder. The scan checks
 * only what it needs to keep its place.
 */
#include "Tunnel/WideCounters.h"

#include "Coding/CodingErrors.h"
#include "Json/JsonScan.h"

#include <algorithm>
#include <limits>

namespace corvane::WideCounters {

namespace {

using platform::JsonScan::skipString;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const QByteArray& json, qsizetype i) {
    while (i < json.size() && isSpace(json[i]))
        ++i;
    return i;
}

// Past one value of any kind; -1 when it does not end.
qsizetype skipValue(const QByteArray& json, qsizetype i) {
    if (i >= json.size())
        return -1;
    if (json[i] == '"')
        return skipString(json, i);
    if (json[i] == '{' || json[i] == '[')
        return platform::JsonScan::skipContainer(json, i);
    // A number, true, false or null ends at a comma, closing bracket, space or the end of the
    // text; its characters are not checked here.
    while (i < json.size() && json[i] != ',' && json[i] != '}' && json[i] != ']' && !isSpace(json[i]))
        ++i;
    return i;
}

constexpr quint64 signedMax = quint64(std::numeric_limits<qint64>::max());

} // namespace

std::optional<ValueSpan> topLevelValue(const QByteArray& json, QByteArrayView key) {
    qsizetype i = skipSpace(json, 0);
    if (i >= json.size() || json[i] != '{')
        return std::nullopt;
    i = skipSpace(json, i + 1);
    while (i < json.size() && json[i] == '"') {
        const qsizetype keyEnd = skipString(json, i);
        if (keyEnd < 0)
            return std::nullopt;
        // keyEnd lies just past the closing quote: in {"bytesSent":5} the key starts at 1 and
        // keyEnd is 12, so the view starts at 2 and has 12 - 1 - 2 = 9 characters.
        const QByteArrayView name(json.constData() + i + 1, keyEnd - i - 2);
        i = skipSpace(json, keyEnd);
        if (i >= json.size() || json[i] != ':')
            return std::nullopt;
        const qsizetype from = skipSpace(json, i + 1);
        // Nested objects and arrays are passed whole, so a member of the same name inside them is
        // not found.
        const qsizetype to = skipValue(json, from);
        if (to < 0)
            return std::nullopt;
        if (name == key)
            return ValueSpan{from, to};
        i = skipSpace(json, to);
        if (i >= json.size() || json[i] != ',')
            return std::nullopt;
        i = skipSpace(json, i + 1);
    }
    return std::nullopt;
}

QList<Counter> takeWide(QByteArray& json, QList<QByteArrayView> keys) {
    QList<Counter> wide;
    for (QByteArrayView key : keys) {
        // Searched again for each key, since an earlier replacement moves the offsets.
        const std::optional<ValueSpan> span = topLevelValue(json, key);
        if (!span)
            continue;
        const QByteArray literal = json.mid(span->from, span->to - span->from);
        // Only plain unsigned integers without a leading zero; everything else is left to the reader.
        const bool digits =
            !literal.isEmpty() && literal[0] != '0' &&
            std::all_of(literal.begin(), literal.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits)
            continue;
        bool ok = false;
        const quint64 value = literal.toULongLong(&ok);
        // 18446744073709551616 is all digits but one above the unsigned maximum, so it ends here.
        if (!ok)
            throw coding::DecodingError(coding::DecodingError::Kind::dataCorrupted, key.toByteArray(),
                                        QStringLiteral("Parsed JSON number <%1> does not fit in UInt64.")
                                            .arg(QString::fromLatin1(literal)));
        if (value <= signedMax)
            continue;
        json.replace(span->from, span->to - span->from, "0");
        wide.append({key, value});
    }
    return wide;
}

void putWide(QByteArray& json, const QList<Counter>& counters) {
    // A counter whose member is not in the text is skipped.
    for (const Counter& counter : counters)
        if (const std::optional<ValueSpan> span = topLevelValue(json, counter.key))
            json.replace(span->from, span->to - span->from, QByteArray::number(counter.value));
}

} // namespace corvane::WideCounters
