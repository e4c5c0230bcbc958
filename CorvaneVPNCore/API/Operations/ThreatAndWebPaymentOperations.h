/*
 * Declares calls as types holding an identifier, an Input and an Output that lists the documented
 * statuses. checkThreat sends its value in the query, reportThreat sends a JSON body, and both
 * list 429 among their answers. getWebPayments documents only 200 and 500, so a 401 is no
 * documented case for it.
 */
#pragma once

// Asking whether a site is blocked, reporting a site, and the web-payment offer.

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/TeamBillingSchemas.h"
#include "API/Schemas/ThreatSchemas.h"

namespace corvane::Operations {

struct CheckThreat {
    static constexpr api::OperationID id = api::OperationID::checkThreat;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        // The one item, always sent.
        struct Query {
            QString domain;
            // Ties the query name "domain" to the member that holds its text. The name is a
            // separate string, so renaming the member leaves it unchanged, while a further item
            // needs its own field here.
            static constexpr auto parameters() {
                return coding::fieldList(coding::field("domain", &Query::domain));
            }
            friend bool operator==(const Query&, const Query&) = default;
        };
        Query query;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<JsonStatus<200, Schemas::DataThreatCheck>, ProblemStatus<400>,
                               ProblemStatus<401>, ProblemStatus<429>, ProblemStatus<500>>;
};

// Answered 202 with the report's receipt.
using ReportThreat =
    JsonBodyOperation<api::OperationID::reportThreat, Schemas::ThreatReportPayload,
                      api::Output<JsonStatus<202, Schemas::DataThreatReportReceipt>, ProblemStatus<400>,
                                  ProblemStatus<401>, ProblemStatus<429>, ProblemStatus<500>>>;

using GetWebPayments =
    PlainOperation<api::OperationID::getWebPayments,
                   api::Output<JsonStatus<200, Schemas::DataWebPayments>, ProblemStatus<500>>>;

} // namespace corvane::Operations

// X gets the enumerator first and the type second, with no separator between rows.
#define CORVANE_THREAT_AND_WEB_PAYMENT_OPERATIONS(X)                                                         \
    X(checkThreat, CheckThreat)                                                                              \
    X(reportThreat, ReportThreat)                                                                            \
    X(getWebPayments, GetWebPayments)
