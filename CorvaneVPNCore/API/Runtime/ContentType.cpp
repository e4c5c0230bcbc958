/*
 * Formats Accept qualities, parses media types and compares a response's Content-Type with the
 * documented one. checkContentType runs both texts through MediaType::parse, so the two are split
 * by the same rules. A header that cannot be parsed passes the check; a concrete type that differs
 * throws.
 */
#include "API/Runtime/ContentType.h"

#include "HTTP/RuntimeErrors.h"

namespace corvane::api {

QString QualityValue::text() const {
    // The 1000.0 keeps the division in floating point: 333 gives "0.333", where an integer
    // division would give "0.000".
    return QString::number(m_thousandths / 1000.0, 'f', 3);
}

namespace {

bool isToken(QStringView text) {
    return platform::http::HeaderFields::isValidName(text);
}

} // namespace

std::optional<MediaType> MediaType::parse(QStringView text) {
    const QList<QStringView> parts = text.split(u';');
    const QStringView essence = parts.first().trimmed();
    const qsizetype slash = essence.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    MediaType media{essence.left(slash).toString(), essence.mid(slash + 1).toString(), {}};
    if (!isToken(media.type) || !isToken(media.subtype))
        return std::nullopt;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf(u'=');
        // Refuses a missing "=" (-1) and an empty name (0). A trailing ";" leaves an empty part,
        // so "application/json;" ends here too.
        if (equals <= 0)
            return std::nullopt;
        const QStringView name = parameter.left(equals).trimmed();
        if (!isToken(name))
            return std::nullopt;
        media.parameters.append({name.toString(), parameter.mid(equals + 1).trimmed().toString()});
    }
    return media;
}

void checkContentType(const platform::http::HeaderFields& headerFields, const QString& expected) {
    const std::optional<QString> received = headerFields.value(u"Content-Type");
    if (!received)
        return;
    const std::optional<MediaType> media = MediaType::parse(*received);
    if (!media || media->isWildcard())
        return;
    const std::optional<MediaType> documented = MediaType::parse(expected);
    if (documented && media->type.compare(documented->type, Qt::CaseInsensitive) == 0 &&
        media->subtype.compare(documented->subtype, Qt::CaseInsensitive) == 0)
        return;
    // Reached as well when the expected text itself cannot be parsed.
    throw platform::http::UnexpectedContentTypeError(expected, received->trimmed());
}

} // namespace corvane::api
