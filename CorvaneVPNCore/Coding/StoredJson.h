#pragma once

// A parsed document read where it is stored. Qt's public interface gives an object's keys only as
// fresh QStrings or CBOR values, and a member's kind and content each through a call of their own;
// together those cost more than the rest of reading a record. Here a key is compared in place and a
// value's kind and content come from one look at its storage.

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

namespace corvane::coding {

class StoredMembers {
public:
    explicit StoredMembers(const QJsonObject& object);

    qsizetype size() const { return m_size; }
    // How the key of member `index` (0 ≤ index < size()) orders against the ASCII `key`, as the object
    // orders its keys: below zero when it comes first, zero when it is `key`.
    int compareKey(qsizetype index, QLatin1StringView key) const;

private:
    const void* m_storage = nullptr;
    qsizetype m_size = 0;
};

// One member or element of a parsed object or array.
class StoredValue {
public:
    explicit StoredValue(const QJsonValueConstRef& value);

    // The kind QJsonValue gives it.
    QJsonValue::Type type() const { return m_type; }
    bool isAbsent() const { return m_type == QJsonValue::Null || m_type == QJsonValue::Undefined; }
    bool isString() const { return m_type == QJsonValue::String; }
    bool isBool() const { return m_type == QJsonValue::Bool; }
    // A number the document keeps as an exact integer (not one kept as a fraction).
    bool isInteger() const { return m_integer; }

    QString toString() const; // only when isString()
    // Whether a string is exactly the ASCII `text`, compared in place.
    bool isText(QLatin1StringView text) const;
    bool toBool() const { return m_value != 0; }
    qint64 toInteger() const { return m_value; }

private:
    const void* m_storage = nullptr;
    qsizetype m_index = 0;
    qint64 m_value = 0;
    QJsonValue::Type m_type = QJsonValue::Undefined;
    bool m_integer = false;
};

} // namespace corvane::coding
