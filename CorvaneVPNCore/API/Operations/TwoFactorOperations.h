/*
 * Declares the calls that read, add and remove second factors as types carrying an identifier, an
 * Input and an Output of documented statuses. Adding a factor takes two calls:
 * beginPasskeyRegistration returns options and registerPasskey sends the payload, and
 * startTotpEnrolment is likewise followed by confirmTotpEnrolment. Both paths end in a 201 with
 * DataEnrolmentResult, so a caller can handle the results alike. 409 is documented for the calls
 * that change factors or codes, but not for getMfa or beginPasskeyRegistration. removeMfaFactor
 * answers 204 without a body schema and therefore names only the problem content type.
 */
#pragma once

// The signed-in account's two-factor settings under "/me/mfa".

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/TwoFactorSchemas.h"

namespace corvane::Operations {

using GetMfa = PlainOperation<api::OperationID::getMfa, api::Output<JsonStatus<200, Schemas::DataMfaOverview>,
                                                                    ProblemStatus<401>, ProblemStatus<500>>>;

using RegisterPasskey = JsonBodyOperation<
    api::OperationID::registerPasskey, Schemas::RegisterPasskeyPayload,
    api::Output<JsonStatus<201, Schemas::DataEnrolmentResult>, ProblemStatus<400>, ProblemStatus<401>,
                ProblemStatus<403>, ProblemStatus<409>, ProblemStatus<500>>>;

using BeginPasskeyRegistration =
    PlainOperation<api::OperationID::beginPasskeyRegistration,
                   api::Output<JsonStatus<200, Schemas::DataOptions>, ProblemStatus<401>, ProblemStatus<403>,
                               ProblemStatus<500>>>;

using RegenerateRecoveryCodes =
    PlainOperation<api::OperationID::regenerateRecoveryCodes,
                   api::Output<JsonStatus<201, Schemas::DataRecoveryCodes>, ProblemStatus<401>,
                               ProblemStatus<403>, ProblemStatus<409>, ProblemStatus<500>>>;

using StartTotpEnrolment =
    PlainOperation<api::OperationID::startTotpEnrolment,
                   api::Output<JsonStatus<201, Schemas::DataTotpEnrolment>, ProblemStatus<401>,
                               ProblemStatus<403>, ProblemStatus<409>, ProblemStatus<500>>>;

using ConfirmTotpEnrolment =
    JsonBodyOperation<api::OperationID::confirmTotpEnrolment, Schemas::ConfirmTotpPayload,
                      api::Output<JsonStatus<201, Schemas::DataEnrolmentResult>, ProblemStatus<400>,
                                  ProblemStatus<401>, ProblemStatus<409>, ProblemStatus<500>>>;

using RemoveMfaFactor =
    PathOperation<api::OperationID::removeMfaFactor, FactorIdPath,
                  api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<403>,
                              ProblemStatus<404>, ProblemStatus<409>, ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

} // namespace corvane::Operations

// Rows follow the order of the declarations above, with registerPasskey ahead of
// beginPasskeyRegistration although it is called after it. The first argument must match an
// OperationID enumerator and the second a type in corvane::Operations; X decides what each row
// becomes, for example a table entry or a case label.
#define CORVANE_TWO_FACTOR_OPERATIONS(X)                                                                     \
    X(getMfa, GetMfa)                                                                                        \
    X(registerPasskey, RegisterPasskey)                                                                      \
    X(beginPasskeyRegistration, BeginPasskeyRegistration)                                                    \
    X(regenerateRecoveryCodes, RegenerateRecoveryCodes)                                                      \
    X(startTotpEnrolment, StartTotpEnrolment)                                                                \
    X(confirmTotpEnrolment, ConfirmTotpEnrolment)                                                            \
    X(removeMfaFactor, RemoveMfaFactor)
