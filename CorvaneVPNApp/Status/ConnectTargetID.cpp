/*
 * Turns a connect target into the identifier text and parses that text back, so both directions
 * must keep the same prefixes and piece order.
 */
#include "Status/ConnectTargetID.h"

#include <QStringList>

namespace corvane {

QString ConnectTargetID::id(const ConnectTarget& target) {
    switch (target.kind()) {
    case ConnectTarget::Kind::smart:
        return QStringLiteral("smart");
    case ConnectTarget::Kind::location:
        return QStringLiteral("location:") + target.locationCode();
    case ConnectTarget::Kind::dedicatedIP:
        return QStringLiteral("dedicated:") + target.dedicatedIPID().value_or(QString()) + QLatin1Char(':') +
               target.locationCode();
    }
    return {};
}

std::optional<ConnectTarget> ConnectTargetID::target(const QString& id) {
    // Empty pieces are dropped before counting, so a dedicated target without an ID gives
    // "dedicated::x", which splits into two pieces and comes back as no target.
    const QStringList pieces = id.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() == 2 && pieces[0] == QLatin1String("location"))
        return ConnectTarget::location(pieces[1]);
    if (pieces.size() == 3 && pieces[0] == QLatin1String("dedicated"))
        return ConnectTarget::dedicatedIP(pieces[1], pieces[2]);
    if (pieces.size() == 1 && pieces[0] == QLatin1String("smart"))
        return ConnectTarget::smart();
    return std::nullopt;
}

} // namespace corvane
