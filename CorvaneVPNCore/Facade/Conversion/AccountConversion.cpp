/*
 * Copies account data from the service's schema types into the domain types, field by field.
 * Enumerations cross over by their raw text, and a text the domain enumeration lacks becomes the
 * fallback named at the call, so a new service value does not make a conversion fail. The
 * functions keep no state and can be called in any order.
 */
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
    // Kept as raw text rather than matched to a domain enumeration, so no fallback applies.
    out.preferredCurrency = rawValue(user.preferredCurrency);
    out.trialUsed = user.trialUsed;
    return out;
}

MfaOverview toDomain(const Schemas::MfaOverview& overview) {
    MfaOverview out;
    out.enabled = overview.enabled;
    out.recoveryCodesRemaining = overview.recoveryCodesRemaining;
    // Factors keep the service's order, and one of an unknown kind is still listed, as totp,
    // rather than dropped.
    for (const Schemas::MfaFactor& factor : overview.factors)
        out.factors.append(MfaFactor{factor.id, enumFromSchema(factor.kind, MfaFactor::Kind::totp),
                                     factor.label, factor.createdAt});
    return out;
}

DataExport toDomain(const Schemas::DataExport& dataExport) {
    DataExport out;
    out.id = dataExport.id;
    // An unknown status reads as preparing, even when `readyAt` is set, since the two are copied
    // independently.
    out.status = enumFromSchema(dataExport.status, DataExport::Status::preparing);
    out.requestedAt = dataExport.requestedAt;
    out.readyAt = dataExport.readyAt;
    return out;
}

Access toDomain(const Schemas::Access& access) {
    Access out;
    out.active = access.active;
    out.source = enumFromSchema(access.source, Access::Source::none);
    out.planName = access.planName;
    out.teamName = access.teamName;
    out.deviceLimit = access.deviceLimit;
    out.devicesUsed = access.devicesUsed;
    // Without a problem the member keeps its initial value; otherwise the service's text is passed
    // on unchanged.
    if (access.connectProblem)
        out.connectProblem = rawValue(*access.connectProblem);
    // The service may leave these two flags out, and a missing one counts as false.
    out.freeTier = access.freeTier.value_or(false);
    out.phoneRequired = access.phoneRequired.value_or(false);
    // The braced values go by position, so their order must match the members of DataAllowance.
    if (const auto& allowance = access.dataAllowance)
        out.dataAllowance = DataAllowance{allowance->limitBytes, allowance->usedBytes, allowance->resetsAt,
                                          allowance->exhausted};
    out.adFilterAllowed = access.adFilter;
    return out;
}

} // namespace corvane::convert
