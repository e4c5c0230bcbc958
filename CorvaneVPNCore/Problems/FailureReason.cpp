/*
 * Finds the failure reason for a service problem by searching a fixed table for its code word.
 * Problems from configuration requests pass one extra check first and then use the same table.
 */
#include "Problems/FailureReason.h"

#include "Problems/APIProblem.h"

namespace corvane {

std::optional<FailureReason> failureReasonFromProblem(const APIProblem& problem) {
    struct Mapping {
        const char* type;
        FailureReason reason;
    };
    // Not the raw values of FailureReason: "payment_failed" and "no_ip_capacity" share a reason
    // with another word, and "unauthorized" becomes signedOut, whose raw value is "signed_out".
    static constexpr Mapping mappings[] = {
        {"plan_expired", FailureReason::planExpired},
        {"payment_failed", FailureReason::planExpired},
        {"device_limit", FailureReason::deviceLimit},
        {"data_allowance_exhausted", FailureReason::dataAllowanceExhausted},
        {"location_not_included", FailureReason::locationNotIncluded},
        {"free_pool_full", FailureReason::freePoolFull},
        {"phone_unverified", FailureReason::phoneRequired},
        {"location_unavailable", FailureReason::locationUnavailable},
        {"no_ip_capacity", FailureReason::locationUnavailable},
        {"unauthorized", FailureReason::signedOut},
    };
    // The match is exact and ignores the status, so a 401 with an unlisted type gives no reason.
    for (const Mapping& mapping : mappings)
        if (problem.type == QLatin1String(mapping.type))
            return mapping.reason;
    return std::nullopt;
}

std::optional<FailureReason> failureReasonFromConfigProblem(const APIProblem& problem) {
    // Both must match. A 404 of another type goes to the table, and "not_found" with another
    // status ends as no reason, having no row there.
    if (problem.type == QLatin1String("not_found") && problem.status == 404)
        return FailureReason::deviceRemoved;
    return failureReasonFromProblem(problem);
}

} // namespace corvane
