#include "Facade/Conversion/AccountConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

User toDomain(const Schemas::User& user) {
    User out;
    out.id = user.id;
    out.email = user.email;
    out.name = user.name;
    out.mfaEnabled = user.mfaEnabled;
    out.createdAt = user.createdAt;
    out.country = user.country;
    out.phoneE164 = user.phoneE164;
    out.phoneVerifiedAt = user.phoneVerifiedAt;
    out.preferredCurrency = rawValue(user.preferredCurrency);
    out.trialUsed = user.trialUsed;
    return out;
}

MfaOverview toDomain(const Schemas::MfaOverview& overview) {
    MfaOverview out;
    out.enabled = overview.enabled;
    out.recoveryCodesRemaining = overview.recoveryCodesRemaining;
    for (const Schemas::MfaFactor& factor : overview.factors)
        out.factors.append(MfaFactor{factor.id, enumFromSchema(factor.kind, MfaFactor::Kind::totp),
                                     factor.label, factor.createdAt});
    return out;
}

} // namespace corvane::convert
