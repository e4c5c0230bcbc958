/*
 * Assembles a request head and an optional body, held in m_request and m_body until finish moves
 * them out. The constructor writes the method and the rendered path, query items are appended to
 * that same path, and the other setters fill header fields.
 */
#include "API/Runtime/RequestSerializer.h"

namespace corvane::api {

namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

RequestBuilder::RequestBuilder(const OperationInfo& info, const QStringList& pathValues) {
    QList<PathParameter> parameters;
    // Stops at the shorter of the two lists, so neither is indexed past its end.
    for (qsizetype i = 0; i < pathValues.size() && std::size_t(i) < info.pathParameterCount(); ++i)
        parameters.append({latin1(info.pathParameters[std::size_t(i)]), pathValues[i]});
    m_request.method = QByteArray(info.method.data(), qsizetype(info.method.size()));
    m_request.path = renderPath(latin1(info.pathTemplate), parameters);
}

void RequestBuilder::addQueryItem(const QString& name, const QString& value) {
    // The first item, a = "1", adds "?a=1"; b = "x y" after it adds "&b=x%20y".
    m_request.path += (m_hasQuery ? QLatin1Char('&') : QLatin1Char('?')) + percentEncode(name) +
                      QLatin1Char('=') + percentEncode(value);
    m_hasQuery = true;
}

void RequestBuilder::setHeaderParameter(const QString& name, const QString& value) {
    // The name is sent unencoded, so it must be valid as it stands; a throw leaves the request
    // unchanged.
    if (!platform::http::HeaderFields::isValidName(name))
        throw std::invalid_argument("invalid header field name: " + name.toStdString());
    m_request.headerFields.set(name, percentEncode(value));
}

void RequestBuilder::setAccept(const QString& value) {
    m_request.headerFields.set(QStringLiteral("Accept"), value);
}

void RequestBuilder::setJsonBody(QByteArray bytes) {
    m_request.headerFields.set(QStringLiteral("Content-Type"),
                               QStringLiteral("application/json; charset=utf-8"));
    // The size is taken before the next statement moves the bytes away.
    m_request.headerFields.set(QStringLiteral("Content-Length"), QString::number(bytes.size()));
    m_body = platform::http::Body(std::move(bytes));
}

platform::http::RequestAndBody RequestBuilder::finish() && {
    return {std::move(m_request), std::move(m_body)};
}

} // namespace corvane::api
