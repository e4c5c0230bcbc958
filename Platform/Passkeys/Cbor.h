#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::platform::passkeys {

// The few CBOR items that WebAuthn structures need, written in order; maps and arrays are given
// their entry count first and then their entries.
class CborWriter {
public:
    CborWriter& map(quint64 entries);
    CborWriter& array(quint64 items);
    CborWriter& integer(qint64 value);
    CborWriter& bytes(const QByteArray& value);
    CborWriter& text(const QString& value);

    const QByteArray& data() const { return m_data; }

private:
    void head(quint8 major, quint64 value);

    QByteArray m_data;
};

// The content of a CBOR byte string that fills `item` exactly; none for anything else.
std::optional<QByteArray> cborByteString(const QByteArray& item);

} // namespace corvane::platform::passkeys
