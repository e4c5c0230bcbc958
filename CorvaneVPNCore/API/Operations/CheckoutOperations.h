/*
 * Describes the three checkout calls as types that tie an identifier to an input and its possible
 * answers. Creating takes headers and a JSON body, while reading and confirming share
 * CheckoutIdPath to name the checkout. All three succeed with the same DataCheckout, so one reader
 * of that schema can serve them all.
 */
#pragma once

// Paying for an order through a checkout under "/checkout": open one, read it, confirm it.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/CheckoutSchemas.h"

namespace corvane::Operations {

// POST "/checkout"; success is 201 only.
struct CreateCheckout {
    static constexpr api::OperationID id = api::OperationID::createCheckout;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        // Not the AcceptHeaders that logout and refresh use: this call has its own header type,
        // and it takes part in the comparison below, so equal bodies with different headers make
        // unequal inputs.
        api::IdempotentHeaders<AcceptableContentType> headers;
        // Not optional, unlike the body of logout: a checkout can't be requested without a
        // payload.
        api::JsonRequestBody<Components::Schemas::CreateCheckoutPayload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<api::JsonStatus<201, Components::Schemas::DataCheckout>, api::ProblemStatus<400>,
                    api::ProblemStatus<401>, api::ProblemStatus<403>, api::ProblemStatus<404>,
                    api::ProblemStatus<409>, api::ProblemStatus<500>, api::ProblemStatus<503>>;
};

// GET "/checkout/{}"
using GetCheckout = PathOperation<
    api::OperationID::getCheckout, CheckoutIdPath,
    api::Output<api::JsonStatus<200, Components::Schemas::DataCheckout>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<404>, api::ProblemStatus<500>>>;

// POST "/checkout/{}/confirm", without a body.
using ConfirmCheckout =
    PathOperation<api::OperationID::confirmCheckout, CheckoutIdPath,
                  api::Output<api::JsonStatus<200, Components::Schemas::DataCheckout>,
                              api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<404>,
                              api::ProblemStatus<429>, api::ProblemStatus<500>>>;

} // namespace corvane::Operations

// Same form as the list for signing in: X receives the method name, then the type name without its
// namespace.
#define CORVANE_CHECKOUT_OPERATIONS(X)                                                                       \
    X(createCheckout, CreateCheckout) X(getCheckout, GetCheckout) X(confirmCheckout, ConfirmCheckout)
