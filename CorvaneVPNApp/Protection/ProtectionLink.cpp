/*
 * Turns the text of a link into a pause or a report, or into nothing when it fits neither. The
 * link is split into parts, its query is broken into decoded items, and the host picks the case. A
 * pause forgives bad input by falling back to a default length, while a report without a usable
 * domain is refused.
 */
#include "Protection/ProtectionLink.h"

#include "Links/LinkParts.h"

#include "Connection/ProtectionPause.h"
#include "Tunnel/SiteName.h"

#include <QList>
#include <QRegularExpression>

namespace corvane {

namespace {

// One query item: its name and, when it has an "=", its value (both percent-decoded).
struct QueryItem {
    QString name;
    std::optional<QString> value;
};

QString decoded(const QString& text) {
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QList<QueryItem> queryItems(const std::optional<QString>& query) {
    QList<QueryItem> items;
    // Splitting an empty string would still give one empty piece, and so an item with an empty
    // name.
    if (!query || query->isEmpty())
        return items;
    for (const QString& piece : query->split(QLatin1Char('&'))) {
        // The first "=" ends the name: "a=b=c" gives "a" and "b=c". Decoding comes after both
        // splits, so an escaped "&" or "=" stays part of its text.
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0)
            items.append({decoded(piece), std::nullopt});
        else
            items.append({decoded(piece.left(equals)), decoded(piece.mid(equals + 1))});
    }
    return items;
}

// The value of the first item of that name; none when that item has no value, whatever follows.
std::optional<QString> lookup(const QList<QueryItem>& items, const QString& name) {
    for (const QueryItem& item : items)
        if (item.name == name)
            return item.value;
    return std::nullopt;
}

// A whole decimal number (one optional sign, digits only) that fits 64 bits.
std::optional<qint64> wholeNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits too long for 64 bits pass the pattern but leave ok false, so they give none instead
    // of a misleading 0.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<ProtectionLink> ProtectionLink::parse(const QString& url) {
    const std::optional<LinkParts> parts = LinkParts::split(url);
    if (!parts || parts->scheme != scheme || !parts->authority)
        return std::nullopt;
    const QList<QueryItem> items = queryItems(parts->query);
    const QString host = parts->host();

    if (host == QLatin1String("pause")) {
        const std::optional<QString> text = lookup(items, QStringLiteral("minutes"));
        const std::optional<qint64> minutes = text ? wholeNumber(*text) : std::nullopt;
        // 90 minutes are cut to the maximum of 60; 0, -5, "abc" or a missing value take the
        // default instead of failing the link.
        if (minutes && *minutes > 0)
            return pause(std::min(*minutes, ProtectionPause::maximumMinutes));
        return pause(ProtectionPause::defaultMinutes);
    }
    if (host == QLatin1String("report")) {
        const std::optional<QString> domain = lookup(items, QStringLiteral("domain"));
        if (!domain)
            return std::nullopt;
        std::optional<QString> site = SiteName::normalized(*domain);
        if (!site)
            return std::nullopt;
        const std::optional<QString> zone = lookup(items, QStringLiteral("zone"));
        // A zone that is absent or not recognised is dropped, and the report goes on without it.
        return report(std::move(*site), zone ? fromRawValue<BlockZone>(*zone) : std::nullopt);
    }
    return std::nullopt;
}

std::optional<ProtectionLink> ProtectionLink::parse(const QUrl& url) {
    // The encoded form keeps the query's escapes, so the text overload decodes them once, after
    // splitting.
    return parse(url.toString(QUrl::FullyEncoded));
}

} // namespace corvane
