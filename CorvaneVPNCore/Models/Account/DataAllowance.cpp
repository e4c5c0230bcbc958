/*
 * Derives the figures and the English wording of a data allowance from its limit, its used bytes
 * and its reset date.
 */
#include "Models/Account/Access.h"

#include "Locale/DateFormat.h"

#include <algorithm>
#include <cmath>

namespace corvane {

double DataAllowance::usedFraction() const {
    if (limitBytes <= 0)
        return 1.0;
    return std::min(double(usedBytes) / double(limitBytes), 1.0);
}

qint64 DataAllowance::remainingBytes() const {
    return std::max<qint64>(limitBytes - usedBytes, 0);
}

bool DataAllowance::isNearlyUsed() const {
    return limitBytes <= 0 || usedFraction() >= nearlyUsedFraction;
}

// Only an exact whole number drops the decimal: 10 × 1024³ bytes gives "10 GB", one byte less
// gives "10.0 GB".
QString DataAllowance::gigabyteText(qint64 bytes) {
    const double gigabytes = double(bytes) / (1024.0 * 1024.0 * 1024.0);
    // asprintf writes a full stop whatever the locale.
    if (gigabytes == std::trunc(gigabytes))
        return QString::asprintf("%.0f GB", gigabytes);
    return QString::asprintf("%.1f GB", gigabytes);
}

// Used bytes are not capped here, unlike in usedFraction: 10.5 GB against a limit of 10 reads
// "10.5 GB of 10 GB used", while remainingText says "0 GB left".
QString DataAllowance::usageText() const {
    return gigabyteText(usedBytes) + QStringLiteral(" of ") + gigabyteText(limitBytes) +
           QStringLiteral(" used");
}

QString DataAllowance::remainingText() const {
    return gigabyteText(remainingBytes()) + QStringLiteral(" left");
}

QString DataAllowance::resetText() const {
    if (!resetsAt)
        return QStringLiteral("Your 30 days start with your first connection");
    return QStringLiteral("Resets ") + locale::formatDate(*resetsAt, u"MMMd");
}

} // namespace corvane
