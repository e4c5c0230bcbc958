#pragma once

#include "Coding/RawValue.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace corvane::api {

// The text of a path, query or header value before percent-encoding.
inline QString uriText(const QString& value) {
    return value;
}
inline QString uriText(qint64 value) {
    return QString::number(value);
}
inline QString uriText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
template <RawEnum E> QString uriText(E value) {
    return rawValue(value);
}

// The UTF-8 bytes of the text, letters, digits and "-", ".", "_", "~" as they are, every other
// byte as "%" and two upper-case hexadecimal digits (a space is "%20", a slash "%2F").
QString percentEncode(const QString& text);

// The reverse of percentEncode for a value of simple style: every "%" and two hexadecimal digits
// becomes that byte, and "+" stays "+". Absent when an escape is cut short or not hexadecimal, or
// when the bytes are not UTF-8.
std::optional<QString> percentDecode(const QString& text);

// A path parameter that would not stay one segment of its own: empty, "." or "..". Such a value
// could turn the request into another one ("/me/sessions/.." is "/me/" once normalised).
class InvalidPathParameterError : public std::exception {
public:
    explicit InvalidPathParameterError(QString parameter);
    const QString& parameter() const { return m_parameter; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_parameter;
    std::string m_what;
};

struct PathParameter {
    QString name;
    QString value; // not yet encoded
};

// The template with each "{}" replaced, in order, by the next parameter's encoded value;
// parameters beyond the placeholders are ignored. Throws InvalidPathParameterError.
QString renderPath(QStringView pathTemplate, const QList<PathParameter>& parameters);

} // namespace corvane::api
