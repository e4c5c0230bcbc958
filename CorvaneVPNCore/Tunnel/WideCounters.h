#pragma once

// The tunnel's byte counters are unsigned 64-bit, but a parsed JSON number keeps only 64 signed
// bits exactly (larger ones become doubles). Counters beyond the signed range are therefore
// carried around the JSON coding: read from, or written into, the text of the outermost object.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace corvane::WideCounters {

// The text of the value of a member of the outermost JSON object, as offsets into `json`;
// absent when there is no such member or the text is no object this scan can follow (the
// JSON reader then reports the fault).
struct ValueSpan {
    qsizetype from = 0;
    qsizetype to = 0;
};
std::optional<ValueSpan> topLevelValue(const QByteArray& json, QByteArrayView key);

struct Counter {
    QByteArrayView key;
    quint64 value = 0;
};

// Replaces each named member whose value is an unsigned integer too large for 64 signed bits by
// 0 and returns the exact values found. Throws coding::DecodingError for an integer above the
// unsigned 64-bit range.
QList<Counter> takeWide(QByteArray& json, QList<QByteArrayView> keys);
// Writes the exact values over the members (written as 0 by the coder).
void putWide(QByteArray& json, const QList<Counter>& counters);

} // namespace corvane::WideCounters
