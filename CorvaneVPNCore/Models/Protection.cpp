/*
 * Reads phishing levels leniently, fills in a device's effective level, and gives block zones
 * their titles and recent blocks their row ids.
 */
#include "Models/Protection.h"

#include <charconv>

namespace corvane {

PhishingProtection phishingProtectionFromServiceValue(QStringView text) {
    if (text == QLatin1String("off"))
        return PhishingProtection::off;
    if (text == QLatin1String("strict"))
        return PhishingProtection::strict;
    return PhishingProtection::standard;
}

// In the initializers phishingProtection means the parameter, not the member: strict with no
// effective level given makes both members strict.
DeviceProtection::DeviceProtection(bool adFilter, PhishingProtection phishingProtection,
                                   std::optional<PhishingProtection> effectivePhishingProtection,
                                   std::optional<ProtectionEnforcement> enforcedBy)
    : adFilter(adFilter), phishingProtection(phishingProtection),
      effectivePhishingProtection(effectivePhishingProtection.value_or(phishingProtection)),
      enforcedBy(std::move(enforcedBy)) {}

QString title(BlockZone zone) {
    switch (zone) {
    case BlockZone::threat:
        return QStringLiteral("Known phishing, scam or malware site");
    case BlockZone::nrd:
        return QStringLiteral("Newly registered site (Strict)");
    }
    return {};
}

QString RecentBlock::id() const {
    // The shortest decimal that reads back to the same number, always with a fractional part.
    const double seconds = double(blockedAt.toMSecsSinceEpoch()) / 1000.0;
    // Seconds made from a 64-bit millisecond count have at most 16 digits before the point, so the
    // fixed form fits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Whole seconds come out of to_chars without a point: 90000 ms gives "90" and becomes "90.0",
    // while 90500 ms is already "90.5".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return domain + QLatin1Char('@') + text;
}

} // namespace corvane
