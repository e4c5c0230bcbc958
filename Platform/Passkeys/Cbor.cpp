/*
 * Encodes CBOR items by appending to one buffer, and decodes a single byte string. Each writer
 * method emits a head through head(), then any content, and returns the writer for chaining.
 */
#include "Passkeys/Cbor.h"

namespace corvane::platform::passkeys {

// The top three bits hold the major type, the low five the value or a code for the 1, 2, 4 or 8
// big-endian bytes that follow. The shortest form is chosen: text of length 300 gives 79 01 2C.
void CborWriter::head(quint8 major, quint64 value) {
    const auto type = static_cast<char>(major << 5);
    if (value < 24) {
        m_data.append(static_cast<char>(type | static_cast<char>(value)));
        return;
    }
    int width = 8;
    char extra = 27;
    if (value <= 0xff) {
        width = 1;
        extra = 24;
    } else if (value <= 0xffff) {
        width = 2;
        extra = 25;
    } else if (value <= 0xffffffffULL) {
        width = 4;
        extra = 26;
    }
    m_data.append(static_cast<char>(type | extra));
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        m_data.append(static_cast<char>((value >> shift) & 0xff));
}

CborWriter& CborWriter::map(quint64 entries) {
    head(5, entries);
    return *this;
}

CborWriter& CborWriter::array(quint64 items) {
    head(4, items);
    return *this;
}

CborWriter& CborWriter::integer(qint64 value) {
    if (value >= 0)
        head(0, static_cast<quint64>(value));
    else
        head(1, static_cast<quint64>(-(value + 1)));
    return *this;
}

CborWriter& CborWriter::bytes(const QByteArray& value) {
    head(2, static_cast<quint64>(value.size()));
    m_data.append(value);
    return *this;
}

CborWriter& CborWriter::text(const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // The length counts UTF-8 bytes, not characters.
    head(3, static_cast<quint64>(utf8.size()));
    m_data.append(utf8);
    return *this;
}

std::optional<QByteArray> cborByteString(const QByteArray& item) {
    if (item.isEmpty() || (static_cast<quint8>(item[0]) >> 5) != 2)
        return std::nullopt;
    const quint8 extra = static_cast<quint8>(item[0]) & 0x1f;
    qsizetype offset = 1;
    quint64 length = extra;
    if (extra >= 24) {
        if (extra > 27)
            return std::nullopt; // indefinite lengths and reserved values
        // Codes 24 to 27 give widths of 1, 2, 4 and 8 bytes.
        const int width = 1 << (extra - 24);
        if (item.size() < 1 + width)
            return std::nullopt;
        length = 0;
        for (int i = 0; i < width; ++i)
            length = (length << 8) | static_cast<quint8>(item[1 + i]);
        offset += width;
    }
    // Equality rejects both truncated content and trailing bytes.
    if (length != static_cast<quint64>(item.size() - offset))
        return std::nullopt;
    return item.mid(offset);
}

} // namespace corvane::platform::passkeys
