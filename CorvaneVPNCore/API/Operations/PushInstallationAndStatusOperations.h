/*
 * Declares the calls that list, register, change and remove push installations, and one that reads
 * the service status. Registration needs no path type, while update and removal name an existing
 * installation through InstallationIdPath. Registration and update both answer 200 with the same
 * schema, so one piece of handling can serve both. Removal answers 204 without a body and
 * therefore accepts problem documents only. The status read documents 500 as its single failure,
 * with no 401 for a caller to handle.
 */
#pragma once

// The account's push receivers under "/push-installations", and the service's status page.

#include "API/Operations/OperationShapes.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/StatusSchemas.h"

namespace corvane::Operations {

using ListPushInstallations = PlainOperation<
    api::OperationID::listPushInstallations,
    api::Output<JsonStatus<200, Schemas::DataPushInstallationList>, ProblemStatus<401>, ProblemStatus<500>>>;

// A PUT on the collection: the installation's identifier, chosen by the client, travels in the body.
using RegisterPushInstallation =
    JsonBodyOperation<api::OperationID::registerPushInstallation, Schemas::RegisterPushTokenPayload,
                      api::Output<JsonStatus<200, Schemas::DataPushInstallation>, ProblemStatus<400>,
                                  ProblemStatus<401>, ProblemStatus<404>, ProblemStatus<500>>>;

using UpdatePushInstallation =
    PathJsonBodyOperation<api::OperationID::updatePushInstallation, InstallationIdPath,
                          Schemas::UpdatePushTokenPayload,
                          api::Output<JsonStatus<200, Schemas::DataPushInstallation>, ProblemStatus<400>,
                                      ProblemStatus<401>, ProblemStatus<404>, ProblemStatus<500>>>;

using RemovePushInstallation =
    PathOperation<api::OperationID::removePushInstallation, InstallationIdPath,
                  api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<404>,
                              ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

using GetServiceStatus =
    PlainOperation<api::OperationID::getServiceStatus,
                   api::Output<JsonStatus<200, Schemas::DataServiceStatus>, ProblemStatus<500>>>;

} // namespace corvane::Operations

// Macros ignore namespaces, so the bare names in these rows resolve only if X qualifies them or is
// expanded where they are visible. The row for updatePushInstallation, for example, stands for
// api::OperationID::updatePushInstallation and corvane::Operations::UpdatePushInstallation.
#define CORVANE_PUSH_INSTALLATION_AND_STATUS_OPERATIONS(X)                                                   \
    X(listPushInstallations, ListPushInstallations)                                                          \
    X(registerPushInstallation, RegisterPushInstallation)                                                    \
    X(updatePushInstallation, UpdatePushInstallation)                                                        \
    X(removePushInstallation, RemovePushInstallation)                                                        \
    X(getServiceStatus, GetServiceStatus)
