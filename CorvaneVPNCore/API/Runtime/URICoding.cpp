/*
 * Encodes and decodes percent-escaped text and fills path templates. renderPath passes each value
 * through percentEncode itself, so callers hand it raw text; a value encoded beforehand would have
 * its "%" turned into "%25". Bad input gives an empty optional from percentDecode and an exception
 * from renderPath.
 */
#include "API/Runtime/URICoding.h"

#include <QStringDecoder>

#include <cctype>

namespace corvane::api {

QString percentEncode(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

std::optional<QString> percentDecode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            decoded.append(bytes[i]);
            continue;
        }
        // Two more bytes must follow: at i = 0, "%4" has size 2 and fails, "%41" has size 3 and
        // passes.
        if (i + 2 >= bytes.size() || !std::isxdigit(static_cast<unsigned char>(bytes[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(bytes[i + 2])))
            return std::nullopt;
        decoded.append(char(QByteArray(bytes.constData() + i + 1, 2).toInt(nullptr, 16)));
        i += 2;
    }
    // Decoded after the loop, because one character may span several escapes: "%C3%A9" is a single
    // "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8.decode(decoded);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

InvalidPathParameterError::InvalidPathParameterError(QString parameter)
    : m_parameter(std::move(parameter)),
      m_what(
          QStringLiteral("The path parameter \"%1\" is empty, \".\" or \"..\", which can't name a resource.")
              .arg(m_parameter)
              .toStdString()) {}

QString renderPath(QStringView pathTemplate, const QList<PathParameter>& parameters) {
    QString path = pathTemplate.toString();
    qsizetype from = 0;
    for (const PathParameter& parameter : parameters) {
        const qsizetype at = path.indexOf(QStringLiteral("{}"), from);
        if (at < 0)
            break;
        // Checked on the raw value, since percentEncode leaves dots as they are.
        if (parameter.value.isEmpty() || parameter.value == QLatin1String(".") ||
            parameter.value == QLatin1String(".."))
            throw InvalidPathParameterError(parameter.name);
        const QString encoded = percentEncode(parameter.value);
        path.replace(at, 2, encoded);
        // Skips the inserted text: for "/a/{}/{}" and "x y", at is 3, the encoded value has 5
        // characters and the search resumes at 8.
        from = at + encoded.size();
    }
    return path;
}

} // namespace corvane::api
