#pragma once

// A parsed document read where it is stored. Qt's public interface gives an object's keys only as
// fresh QStrings or CBOR values, a member's kind and content each through a call of their own, and a
// nested object or array only as a QJsonValue made for it; together those cost more than the rest of
// reading a record. Here a key is compared in place, a value's kind and content come from one look
// at its storage, and a nested object or array is read where it stands.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

namespace corvane::coding {

// One member or element of a parsed object or array. It points into the document, which must outlive it.
class StoredValue {
public:
    explicit StoredValue(const QJsonValueConstRef& value);

    // The kind QJsonValue gives it.
    QJsonValue::Type type() const { return m_type; }
    bool isAbsent() const { return m_type == QJsonValue::Null || m_type == QJsonValue::Undefined; }
    bool isString() const { return m_type == QJsonValue::String; }
    bool isBool() const { return m_type == QJsonValue::Bool; }
    bool isObject() const { return m_type == QJsonValue::Object; }
    bool isArray() const { return m_type == QJsonValue::Array; }
    // A number the document keeps as an exact integer (not one kept as a fraction).
    bool isInteger() const { return m_integer; }

    QString toString() const; // only when isString()
    // Whether a string is exactly the ASCII `text`, compared in place.
    bool isText(QLatin1StringView text) const;
    // Whether a string is exactly `text`, compared in place.
    bool isText(QStringView text) const;
    // A string's text when the document keeps it as ASCII, else null: read without a copy.
    QLatin1StringView asciiText() const;
    bool toBool() const { return m_value != 0; }
    qint64 toInteger() const { return m_value; }
    // The value as QJsonValue holds it, for readers that take one.
    QJsonValue toJsonValue() const;

private:
    friend class StoredMembers;
    friend class StoredElements;
    StoredValue(const void* storage, qsizetype index);

    const void* m_storage = nullptr;
    const void* m_nested = nullptr; // an object's or array's own storage
    qsizetype m_index = 0;
    qint64 m_value = 0;
    QJsonValue::Type m_type = QJsonValue::Undefined;
    bool m_integer = false;
};

// The members of a parsed object, in the object's order of keys.
class StoredMembers {
public:
    explicit StoredMembers(const QJsonObject& object);
    explicit StoredMembers(const StoredValue& object); // only when object.isObject()

    qsizetype size() const { return m_size; }
    // How the key of member `index` (0 ≤ index < size()) orders against the ASCII `key`, as the object
    // orders its keys: below zero when it comes first, zero when it is `key`.
    int compareKey(qsizetype index, QLatin1StringView key) const;
    // The member whose key is `key`, searched as QJsonObject searches its keys; -1 when there is none.
    qsizetype search(QLatin1StringView key) const;
    StoredValue value(qsizetype index) const { return {m_storage, 2 * index + 1}; }

private:
    const void* m_storage = nullptr;
    qsizetype m_size = 0;
};

// The elements of a parsed array.
class StoredElements {
public:
    explicit StoredElements(const QJsonArray& array);
    explicit StoredElements(const StoredValue& array); // only when array.isArray()

    qsizetype size() const { return m_size; }
    StoredValue at(qsizetype index) const { return {m_storage, index}; }

private:
    const void* m_storage = nullptr;
    qsizetype m_size = 0;
};

} // namespace corvane::coding
