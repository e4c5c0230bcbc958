/*
 * Splits an address with one regular expression and cuts the host out of its authority.
 */
#include "Links/LinkParts.h"

#include <QRegularExpression>

namespace corvane {

std::optional<LinkParts> LinkParts::split(const QString& text) {
    static const QRegularExpression reference(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?://([^/?#]*))?([^?#]*)(?:\\?([^#]*))?(?:#.*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = reference.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    LinkParts parts;
    parts.scheme = match.captured(1);
    if (match.capturedStart(2) >= 0)
        parts.authority = match.captured(2);
    parts.path = match.captured(3);
    if (match.capturedStart(4) >= 0)
        parts.query = match.captured(4);
    return parts;
}

QString LinkParts::host() const {
    if (!authority)
        return {};
    // "u@h:80" leaves "h:80"; without "@" the index is -1 and the whole text stays.
    QString host = authority->mid(authority->lastIndexOf(QLatin1Char('@')) + 1);
    // Bracketed IPv6 goes first: its own colons would pass for a port.
    if (host.startsWith(QLatin1Char('[')))
        return host.left(host.indexOf(QLatin1Char(']')) + 1);
    const qsizetype port = host.lastIndexOf(QLatin1Char(':'));
    return port < 0 ? host : host.left(port);
}

} // namespace corvane
