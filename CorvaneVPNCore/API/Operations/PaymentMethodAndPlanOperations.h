/*
 * Declares the saved-card operations and the catalogue reads as aliases of shared templates, each
 * made of an identifier, a path type where one card is meant, and the answers to expect. The two
 * catalogue reads document no 401, unlike the card operations. Removing a card answers 204 without
 * a body, so it replaces the default JSON content types with the problem-only ones.
 */
#pragma once

// The cards saved on the account, and the catalogue of plans and add-ons.

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/PlanSchemas.h"
#include "API/Schemas/SubscriptionSchemas.h"

namespace corvane::Operations {

using ListPaymentMethods = PlainOperation<
    api::OperationID::listPaymentMethods,
    api::Output<JsonStatus<200, Schemas::DataListSavedCard>, ProblemStatus<401>, ProblemStatus<500>>>;

using RemovePaymentMethod =
    PathOperation<api::OperationID::removePaymentMethod, PaymentMethodIdPath,
                  api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>,
                              ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

using SetDefaultPaymentMethod =
    PathOperation<api::OperationID::setDefaultPaymentMethod, PaymentMethodIdPath,
                  api::Output<JsonStatus<200, Schemas::DataIDResult>, ProblemStatus<400>, ProblemStatus<401>,
                              ProblemStatus<403>, ProblemStatus<404>, ProblemStatus<500>>>;

using ListPlans = PlainOperation<api::OperationID::listPlans,
                                 api::Output<JsonStatus<200, Schemas::DataListPlan>, ProblemStatus<500>>>;

using ListAddons =
    PlainOperation<api::OperationID::listAddons,
                   api::Output<JsonStatus<200, Schemas::DataListAddonPrice>, ProblemStatus<500>>>;

} // namespace corvane::Operations

// Calls X once per operation, with the OperationID enumerator first and the type second. No
// separator stands between the rows, so X has to supply whatever comma or semicolon its use needs.
// An operation added above is missing from every expansion until it gets a row here.
#define CORVANE_PAYMENT_METHOD_AND_PLAN_OPERATIONS(X)                                                        \
    X(listPaymentMethods, ListPaymentMethods)                                                                \
    X(removePaymentMethod, RemovePaymentMethod)                                                              \
    X(setDefaultPaymentMethod, SetDefaultPaymentMethod)                                                      \
    X(listPlans, ListPlans)                                                                                  \
    X(listAddons, ListAddons)
