/*
 * Turns a request's method and path into an operation by trying each entry of the operation table.
 * Paths are compared segment by segment, and the values found in parameter segments are gathered
 * in path order, which is the order handlers read them in.
 */
#include "OperationRoutes.h"

#include <QUrl>

namespace corvane::development {

namespace {

// The length is passed along because a string view need not end in a null character.
QString text(std::string_view view) {
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

// A template segment is literal or holds one "{}" between a literal prefix and suffix ("{}.pdf").
bool matchSegment(QStringView pattern, QStringView segment, QStringList& parameters) {
    const qsizetype at = pattern.indexOf(u"{}");
    if (at < 0)
        return pattern == segment;
    const QStringView prefix = pattern.first(at);
    const QStringView suffix = pattern.sliced(at + 2);
    // The value must have at least one character: for "{}.pdf", "r1.pdf" gives "r1" and ".pdf"
    // alone does not match.
    if (segment.size() <= prefix.size() + suffix.size() || !segment.startsWith(prefix) ||
        !segment.endsWith(suffix))
        return false;
    const QStringView value = segment.sliced(prefix.size(), segment.size() - prefix.size() - suffix.size());
    // Decoded only after the path was split, so an encoded slash stays inside its value.
    parameters.append(QUrl::fromPercentEncoding(value.toUtf8()));
    return true;
}

} // namespace

std::optional<Route> routeOf(QStringView method, QStringView path) {
    const QList<QStringView> segments = path.split(u'/', Qt::SkipEmptyParts);
    // A literal segment wins over a parameter ("/teams/billing" is not team "billing").
    std::optional<Route> best;
    for (const api::OperationInfo& info : api::operationTable) {
        if (method != text(info.method))
            continue;
        const QString pattern = text(info.pathTemplate);
        const QList<QStringView> patternSegments = QStringView(pattern).split(u'/', Qt::SkipEmptyParts);
        if (patternSegments.size() != segments.size())
            continue;
        // A new route for each entry, so parameters gathered by a failed match are dropped with
        // it.
        Route route{info.id, {}};
        bool matches = true;
        for (qsizetype i = 0; matches && i < segments.size(); ++i)
            matches = matchSegment(patternSegments[i], segments[i], route.pathParameters);
        // Fewer parameters win; on a tie the earlier entry in the table stays.
        if (matches && (!best || route.pathParameters.size() < best->pathParameters.size()))
            best = std::move(route);
    }
    return best;
}

} // namespace corvane::development
