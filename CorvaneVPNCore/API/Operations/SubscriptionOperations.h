/*
 * Declares reading, changing, cancelling and resuming the subscription. Operations that fit a
 * shared template are aliases; the others are written out because their Input needs an enum path
 * with a query, an optional body, idempotent headers, or a query alone. The written-out structs
 * keep the templates' member names, so generic code can treat both kinds alike. The changing
 * operations answer 200 with DataSubscription, while the plain read uses the nullable schema and
 * the preview has one of its own.
 */
#pragma once

// The signed-in account's own subscription under "/subscription".

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/SubscriptionSchemas.h"

namespace corvane::Operations {

using GetSubscription = PlainOperation<
    api::OperationID::getSubscription,
    api::Output<JsonStatus<200, Schemas::DataNullableSubscription>, ProblemStatus<401>, ProblemStatus<500>>>;

struct RemoveAddon {
    static constexpr api::OperationID id = api::OperationID::removeAddon;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        struct Path {
            // A closed set in place of the QString that other path types hold, so a misspelt
            // add-on name fails to compile.
            enum class AddonCodePayload { extraIp, extraDevices, residentialIp, residentialGb };
            // A friend defined inside the struct is found by argument-dependent lookup through the
            // enum, so generic code can call it without naming Path. The argument's value is
            // ignored; its type alone selects the table. Enumerator and text differ here, extraIp
            // against "extra_ip", so a new enumerator needs a row of its own.
            friend constexpr auto enumCasesOf(AddonCodePayload) {
                using enum AddonCodePayload;
                return caseTable<AddonCodePayload>("RemoveAddon.Input.Path.AddonCodePayload",
                                                   {{extraIp, "extra_ip"},
                                                    {extraDevices, "extra_devices"},
                                                    {residentialIp, "residential_ip"},
                                                    {residentialGb, "residential_gb"}});
            }

            // The braces give the enumerator with value zero, extraIp, so a Path left untouched
            // already names a real add-on. Callers should set it explicitly.
            AddonCodePayload addonCode{};
            friend bool operator==(const Path&, const Path&) = default;
        };
        struct Query {
            // Unset differs from zero: a Query without a quantity and one with quantity 0 compare
            // unequal, and so do an unset confirm and a false one.
            std::optional<qint64> quantity;
            std::optional<bool> confirm;
            // Pairs each parameter name with a pointer to its member, so that generic code can
            // walk a Query without knowing its type. It is static because the list belongs to the
            // type and not to one value. A member added without a field here would be absent from
            // the list.
            static constexpr auto parameters() {
                return coding::fieldList(coding::field("quantity", &Query::quantity),
                                         coding::field("confirm", &Query::confirm));
            }
            friend bool operator==(const Query&, const Query&) = default;
        };
        Path path;
        Query query;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<JsonStatus<200, Schemas::DataSubscription>, ProblemStatus<400>, ProblemStatus<401>,
                    ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>;
};

using SyncAppStoreTransaction = JsonBodyOperation<
    api::OperationID::syncAppStoreTransaction, Schemas::AppStoreTransactionPayload,
    api::Output<JsonStatus<200, Schemas::DataSubscription>, ProblemStatus<400>, ProblemStatus<401>,
                ProblemStatus<403>, ProblemStatus<409>, ProblemStatus<500>>>;

struct CancelSubscription {
    static constexpr api::OperationID id = api::OperationID::cancelSubscription;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        // The shared JSON template requires a body, and this optional is why cancelling has its
        // own struct. An empty optional means no body at all, which is distinct from a present
        // body whose payload has nothing set.
        std::optional<api::JsonRequestBody<Schemas::CancelSubscriptionPayload>> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<JsonStatus<200, Schemas::DataSubscription>, ProblemStatus<400>, ProblemStatus<401>,
                    ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>;
};

struct ChangePlan {
    static constexpr api::OperationID id = api::OperationID::changePlan;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        // Takes the place of the AcceptHeaders used by the other operations here, which is what
        // keeps this one from being a JsonBodyOperation alias. It is also the one operation in
        // this group that documents 402, so its callers have a payment failure to handle.
        api::IdempotentHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Schemas::ChangePlanPayload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<JsonStatus<200, Schemas::DataSubscription>, ProblemStatus<400>, ProblemStatus<401>,
                    ProblemStatus<402>, ProblemStatus<404>, ProblemStatus<500>>;
};

// Carries the wanted plan in the query and has no body, so it uses plain accept headers where
// ChangePlan uses idempotent ones. Its answer is a preview schema and not a DataSubscription, so
// the result cannot stand in for the current subscription.
struct PreviewPlanChange {
    static constexpr api::OperationID id = api::OperationID::previewPlanChange;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        // Both items are required and always sent.
        struct Query {
            enum class PlanPayload { standard, plus, teams };
            // Names and texts happen to match here, but the table decides the text, so renaming an
            // enumerator does not alter the string paired with it.
            friend constexpr auto enumCasesOf(PlanPayload) {
                using enum PlanPayload;
                return caseTable<PlanPayload>("PreviewPlanChange.Input.Query.PlanPayload",
                                              {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
            }
            enum class IntervalPayload { month, year };
            friend constexpr auto enumCasesOf(IntervalPayload) {
                using enum IntervalPayload;
                return caseTable<IntervalPayload>("PreviewPlanChange.Input.Query.IntervalPayload",
                                                  {{month, "month"}, {year, "year"}});
            }

            // Neither member is optional, so there is no unset state to detect. A Query that
            // nobody filled in holds standard and month, and compares equal to a deliberate
            // request for the standard plan by the month.
            PlanPayload plan{};
            IntervalPayload interval{};
            static constexpr auto parameters() {
                return coding::fieldList(coding::field("plan", &Query::plan),
                                         coding::field("interval", &Query::interval));
            }
            friend bool operator==(const Query&, const Query&) = default;
        };
        Query query;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<JsonStatus<200, Schemas::DataChangePlanPreview>, ProblemStatus<400>,
                               ProblemStatus<401>, ProblemStatus<404>, ProblemStatus<500>>;
};

using SetRenewalMethod = JsonBodyOperation<
    api::OperationID::setRenewalMethod, Schemas::RenewalMethodPayload,
    api::Output<JsonStatus<200, Schemas::DataSubscription>, ProblemStatus<400>, ProblemStatus<401>,
                ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<500>>>;

using ResumeSubscription =
    PlainOperation<api::OperationID::resumeSubscription,
                   api::Output<JsonStatus<200, Schemas::DataSubscription>, ProblemStatus<401>,
                               ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>>;

using CancelScheduledChange =
    PlainOperation<api::OperationID::cancelScheduledChange,
                   api::Output<JsonStatus<200, Schemas::DataSubscription>, ProblemStatus<401>,
                               ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>>;

} // namespace corvane::Operations

// Aliases and written-out structs can share this list because each of them offers id, Input and
// Output under the same names. X therefore needs no special case for RemoveAddon or
// PreviewPlanChange.
#define CORVANE_SUBSCRIPTION_OPERATIONS(X)                                                                   \
    X(getSubscription, GetSubscription)                                                                      \
    X(removeAddon, RemoveAddon)                                                                              \
    X(syncAppStoreTransaction, SyncAppStoreTransaction)                                                      \
    X(cancelSubscription, CancelSubscription)                                                                \
    X(changePlan, ChangePlan)                                                                                \
    X(previewPlanChange, PreviewPlanChange)                                                                  \
    X(setRenewalMethod, SetRenewalMethod)                                                                    \
    X(resumeSubscription, ResumeSubscription)                                                                \
    X(cancelScheduledChange, CancelScheduledChange)
