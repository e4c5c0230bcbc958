/*
 * Declares phone verification and the referral calls on the shared operation templates.
 * Verification is a single operation with two success answers, so a caller tells the steps apart
 * by the status that comes back. Verifying and claiming send a JSON body and document 429, so
 * their callers need a path for being told to slow down; reading the referral does neither.
 */
#pragma once

// Verifying the account's phone number and its referral programme.

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/PhoneSchemas.h"
#include "API/Schemas/ReferralSchemas.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Operations {

// Both steps go through here: starting is answered 202 with the code's delivery, confirming 200
// with the updated user.
using VerifyPhone = JsonBodyOperation<
    api::OperationID::verifyPhone, Schemas::PhoneVerificationRequest,
    api::Output<JsonStatus<200, Schemas::DataUser>, JsonStatus<202, Schemas::DataPhoneVerificationStarted>,
                ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>, ProblemStatus<409>,
                ProblemStatus<429>, ProblemStatus<500>>>;

using GetReferral =
    PlainOperation<api::OperationID::getReferral, api::Output<JsonStatus<200, Schemas::DataReferral>,
                                                              ProblemStatus<401>, ProblemStatus<500>>>;

using ClaimReferral = JsonBodyOperation<
    api::OperationID::claimReferral, Schemas::ClaimReferralPayload,
    api::Output<JsonStatus<200, Schemas::DataClaimedReferral>, ProblemStatus<400>, ProblemStatus<401>,
                ProblemStatus<409>, ProblemStatus<429>, ProblemStatus<500>>>;

} // namespace corvane::Operations

// The rows follow identifiers and not steps, so verifyPhone stands here once although it serves
// both starting and confirming.
#define CORVANE_PHONE_AND_REFERRAL_OPERATIONS(X)                                                             \
    X(verifyPhone, VerifyPhone)                                                                              \
    X(getReferral, GetReferral)                                                                              \
    X(claimReferral, ClaimReferral)
