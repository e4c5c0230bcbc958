#include "API/Runtime/URICoding.h"

namespace corvane::api {

QString percentEncode(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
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
        if (parameter.value.isEmpty() || parameter.value == QLatin1String(".") ||
            parameter.value == QLatin1String(".."))
            throw InvalidPathParameterError(parameter.name);
        const QString encoded = percentEncode(parameter.value);
        path.replace(at, 2, encoded);
        from = at + encoded.size();
    }
    return path;
}

} // namespace corvane::api
