/*
 * Holds a failed call's answer as a Problem, whose jsonFields() ties each member to its JSON key
 * and whose TypePayload table turns the code word into an enum case. The "errors" member does not
 * follow that scheme: ErrorsPayload has no jsonFields(), so the JsonCoder specialisation at the
 * end handles it by hand. That specialisation stands after Problem because it names a type nested
 * in it.
 */
#pragma once

// The problem document of every failed call ("application/problem+json"): a short code word in
// "type", the status, a title and, for some problems, validation messages, limits and waits.

#include "API/Schemas/Schema.h"

#include <QHash>

namespace corvane::Components::Schemas {

struct Problem {
    // Named without the leading underscore that `_type` has: an underscore before a capital
    // letter is reserved in C++.
    enum class TypePayload {
        // Being first, this is the value of a default _type. Putting another case in front would
        // change what a freshly built Problem reports.
        planExpired,
        deviceLimit,
        dataAllowanceExhausted,
        locationNotIncluded,
        freePoolFull,
        locationUnavailable,
        locationStarting,
        stepUpRequired,
        mfaRequired,
        mfaEnrolmentRequired,
        invalidCode,
        codeExpired,
        tooManyAttempts,
        rateLimited,
        unauthorized,
        forbidden,
        notFound,
        userNotFound,
        validationError,
        phoneUnverified,
        trialAlreadyUsed,
        paymentFailed,
        seatsNeeded,
        gatewayUnavailable,
        noIpCapacity,
        conflict,
        notImplemented,
        serviceBusy,
        internalError,
        adFilterNotIncluded,
        webPaymentsPaused,
        devicesInUse,
        residentialNotInPlan,
        residentialLimit,
        residentialOutOfStock,
        topUpUnavailable,
    };
    friend constexpr auto enumCasesOf(TypePayload) {
        using enum TypePayload;
        // The name given to the table keeps the underscore that the C++ type dropped. Each pair
        // ties one enumerator to its exact text, for example rateLimited to "rate_limited", so a
        // new problem needs both an enumerator above and a pair here.
        return caseTable<TypePayload>("Problem._TypePayload",
                                      {{planExpired, "plan_expired"},
                                       {deviceLimit, "device_limit"},
                                       {dataAllowanceExhausted, "data_allowance_exhausted"},
                                       {locationNotIncluded, "location_not_included"},
                                       {freePoolFull, "free_pool_full"},
                                       {locationUnavailable, "location_unavailable"},
                                       {locationStarting, "location_starting"},
                                       {stepUpRequired, "step_up_required"},
                                       {mfaRequired, "mfa_required"},
                                       {mfaEnrolmentRequired, "mfa_enrolment_required"},
                                       {invalidCode, "invalid_code"},
                                       {codeExpired, "code_expired"},
                                       {tooManyAttempts, "too_many_attempts"},
                                       {rateLimited, "rate_limited"},
                                       {unauthorized, "unauthorized"},
                                       {forbidden, "forbidden"},
                                       {notFound, "not_found"},
                                       {userNotFound, "user_not_found"},
                                       {validationError, "validation_error"},
                                       {phoneUnverified, "phone_unverified"},
                                       {trialAlreadyUsed, "trial_already_used"},
                                       {paymentFailed, "payment_failed"},
                                       {seatsNeeded, "seats_needed"},
                                       {gatewayUnavailable, "gateway_unavailable"},
                                       {noIpCapacity, "no_ip_capacity"},
                                       {conflict, "conflict"},
                                       {notImplemented, "not_implemented"},
                                       {serviceBusy, "service_busy"},
                                       {internalError, "internal_error"},
                                       {adFilterNotIncluded, "ad_filter_not_included"},
                                       {webPaymentsPaused, "web_payments_paused"},
                                       {devicesInUse, "devices_in_use"},
                                       {residentialNotInPlan, "residential_not_in_plan"},
                                       {residentialLimit, "residential_limit"},
                                       {residentialOutOfStock, "residential_out_of_stock"},
                                       {topUpUnavailable, "top_up_unavailable"}});
    }

    // Validation messages by request field. The service sends a text or a list of texts per
    // field; the first text is kept, and an "errors" of any other shape reads as absent instead
    // of making the whole problem unreadable.
    struct ErrorsPayload {
        // Holds one text per field, so a second message for the same field has no place here. A
        // QHash has no fixed order: do not rely on it when showing the messages. Equality ignores
        // the order too.
        QHash<QString, QString> additionalProperties;
        bool operator==(const ErrorsPayload&) const = default;
    };

    // Only status, title and _type are plain members. The others are optional, so test each one
    // before use, whatever the type of the problem.
    std::optional<QString> detail;
    std::optional<ErrorsPayload> errors;
    std::optional<qint64> estimatedSeconds;
    std::optional<QString> instance;
    // Absence differs from zero for limit and used alike: a held 0 in used is a real count, while
    // an empty one says nothing about usage.
    std::optional<qint64> limit;
    std::optional<QString> link;
    std::optional<QDateTime> resetsAt;
    // Starts at 0, so a Problem built in code carries no meaningful status until one is set.
    qint64 status = 0;
    QString title;
    // The C++ name has an underscore but the JSON key is "type"; jsonFields() makes the link.
    // Renaming the member leaves the format unchanged, while changing the key text would break it.
    TypePayload _type{};
    std::optional<qint64> used;

    static constexpr auto jsonFields() {
        using S = Problem;
        return fieldList(field("detail", &S::detail), field("errors", &S::errors),
                         field("estimatedSeconds", &S::estimatedSeconds), field("instance", &S::instance),
                         field("limit", &S::limit), field("link", &S::link), field("resetsAt", &S::resetsAt),
                         field("status", &S::status), field("title", &S::title), field("type", &S::_type),
                         field("used", &S::used));
    }
    bool operator==(const Problem&) const = default;
};

} // namespace corvane::Components::Schemas

// Has to be visible before anything first uses the coder for this type, so it belongs in the same
// header as Problem. If some code used the general template first, the program would be
// ill-formed. Only declarations stand here; the bodies are in Problem.cpp.
template <> struct corvane::coding::JsonCoder<corvane::Components::Schemas::Problem::ErrorsPayload> {
    using ErrorsPayload = corvane::Components::Schemas::Problem::ErrorsPayload;
    // As a member of a problem: absent when unusable.
    static std::optional<ErrorsPayload> decodeIfReadable(const QJsonValue& value,
                                                         const DecodeContext& context);
    // On its own: an unusable shape is a wrong type.
    static ErrorsPayload decode(const QJsonValue& value, const DecodeContext& context);
    // Encoding gives one text per field, so a list of texts received for a field is not restored
    // as a list.
    static QJsonValue encode(const ErrorsPayload& value, const EncodeContext& context);
};
