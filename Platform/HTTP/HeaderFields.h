#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::platform::http {

struct HeaderField {
    QString name;
    QString value;
    friend bool operator==(const HeaderField&, const HeaderField&) = default;
};

// The header fields of a message in the order they were added. Names are compared without
// regard to case, as HTTP field names are; a name may occur more than once.
class HeaderFields {
public:
    HeaderFields() = default;
    HeaderFields(std::initializer_list<HeaderField> fields) : m_fields(fields) {}

    // The value of the first field of that name, absent when there is none.
    std::optional<QString> value(QStringView name) const;
    // The values of every field of that name, in order.
    QStringList values(QStringView name) const;
    bool contains(QStringView name) const;

    // Replaces every field of that name by one field with the value, where the first one was
    // (at the end when there was none).
    void set(const QString& name, const QString& value);
    void append(const QString& name, const QString& value);
    void remove(QStringView name);

    const QList<HeaderField>& fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    qsizetype size() const { return m_fields.size(); }

    // A field name is an RFC 9110 token; a value has no control characters but tab.
    static bool isValidName(QStringView name);
    static bool isValidValue(QStringView value);

    // Equal when the same fields come in the same order; names compared without case.
    friend bool operator==(const HeaderFields& a, const HeaderFields& b);

private:
    QList<HeaderField> m_fields;
};

} // namespace corvane::platform::http
