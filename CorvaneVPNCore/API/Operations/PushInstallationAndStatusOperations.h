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

struct UpdatePushInstallation {
    static constexpr api::OperationID id = api::OperationID::updatePushInstallation;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        struct Path {
            QString installationId;
            friend bool operator==(const Path&, const Path&) = default;
        };
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Schemas::UpdatePushTokenPayload> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<JsonStatus<200, Schemas::DataPushInstallation>, ProblemStatus<400>,
                               ProblemStatus<401>, ProblemStatus<404>, ProblemStatus<500>>;
};

struct RemovePushInstallation {
    static constexpr api::OperationID id = api::OperationID::removePushInstallation;
    using AcceptableContentType = api::ProblemOnlyContentTypes;
    struct Input {
        struct Path {
            QString installationId;
            friend bool operator==(const Path&, const Path&) = default;
        };
        Path path;
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::Status<204>, ProblemStatus<400>, ProblemStatus<401>, ProblemStatus<404>,
                               ProblemStatus<500>>;
};

using GetServiceStatus =
    PlainOperation<api::OperationID::getServiceStatus,
                   api::Output<JsonStatus<200, Schemas::DataServiceStatus>, ProblemStatus<500>>>;

} // namespace corvane::Operations

#define CORVANE_PUSH_INSTALLATION_AND_STATUS_OPERATIONS(X)                                                   \
    X(listPushInstallations, ListPushInstallations)                                                          \
    X(registerPushInstallation, RegisterPushInstallation)                                                    \
    X(updatePushInstallation, UpdatePushInstallation)                                                        \
    X(removePushInstallation, RemovePushInstallation)                                                        \
    X(getServiceStatus, GetServiceStatus)
