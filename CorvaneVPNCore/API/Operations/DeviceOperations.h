/*
 * Describes each device call at compile time: which row of the operation table it uses, what its
 * input holds and which statuses its output declares. A caller fills the Input and passes it to
 * the matching Client method, which sends it and yields the Output. Calls on one device carry a
 * DeviceIdPath for the single placeholder in their path; listing and registering have none.
 * Registration and the config call are structs with idempotent headers beside their JSON body, and
 * the others are aliases of shared templates.
 */
#pragma once

// The account's devices under "/devices": list, register, rename or change, remove, and the
// configuration that the tunnel is given.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/DeviceSchemas.h"

namespace corvane::Operations {

// GET "/devices"
using ListDevices = PlainOperation<api::OperationID::listDevices,
                                   api::Output<api::JsonStatus<200, Components::Schemas::DataDeviceList>,
                                               api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// POST "/devices"; success is 201 only.
struct RegisterDevice {
    // Selects row 23 of operationTable, POST "/devices"; listing shares that path under GET.
    static constexpr api::OperationID id = api::OperationID::registerDevice;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::IdempotentHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Components::Schemas::RegisterDevicePayload> body;
        // Headers count as well as the body: two registrations with equal payloads but unequal
        // headers are different inputs.
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<201, Components::Schemas::DataDevice>, api::ProblemStatus<400>,
                               api::ProblemStatus<401>, api::ProblemStatus<402>, api::ProblemStatus<409>,
                               api::ProblemStatus<500>>;
};

// PATCH "/devices/{}"
using UpdateDevice = PathJsonBodyOperation<
    api::OperationID::updateDevice, DeviceIdPath, Components::Schemas::UpdateDevicePayload,
    api::Output<api::JsonStatus<200, Components::Schemas::DataDevice>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<403>, api::ProblemStatus<404>,
                api::ProblemStatus<500>>>;

// DELETE "/devices/{}"
using RemoveDevice =
    PathOperation<api::OperationID::removeDevice, DeviceIdPath,
                  api::Output<api::Status<204>, api::ProblemStatus<400>, api::ProblemStatus<401>,
                              api::ProblemStatus<404>, api::ProblemStatus<500>>,
                  api::ProblemOnlyContentTypes>;

// POST "/devices/{}/config"
struct IssueDeviceConfig {
    // Selects row 26, not the config-token call, which has its own identifier, takes no body and
    // answers with another type. Of the device calls, this one alone declares a 503.
    static constexpr api::OperationID id = api::OperationID::issueDeviceConfig;
    using AcceptableContentType = api::JsonContentTypes;
    // Needs a path besides headers and body, so the caller must have the device's id before it can
    // build this input.
    struct Input {
        using Path = DeviceIdPath;
        // Fills the one "{}" of the template: the id "d1" gives "/devices/d1/config".
        Path path;
        api::IdempotentHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Components::Schemas::DeviceConfigRequest> body;
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output =
        api::Output<api::JsonStatus<200, Components::Schemas::DataDeviceConfig>, api::ProblemStatus<400>,
                    api::ProblemStatus<401>, api::ProblemStatus<402>, api::ProblemStatus<403>,
                    api::ProblemStatus<404>, api::ProblemStatus<500>, api::ProblemStatus<503>>;
};

// POST "/devices/{}/config-token", without a body.
using IssueDeviceConfigToken = PathOperation<
    api::OperationID::issueDeviceConfigToken, DeviceIdPath,
    api::Output<api::JsonStatus<200, Components::Schemas::DataDeviceConfigToken>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<404>, api::ProblemStatus<500>>>;

// GET "/devices/{}/placement"
using GetDevicePlacement = PathOperation<
    api::OperationID::getDevicePlacement, DeviceIdPath,
    api::Output<api::JsonStatus<200, Components::Schemas::DataDevicePlacement>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<404>, api::ProblemStatus<500>>>;

} // namespace corvane::Operations

// The first name of a pair must match the requirement that Client overrides, and the second must
// be a type in corvane::Operations, because Client.h pastes both into its declarations. A new pair
// also needs its definition through CORVANE_API_DEFINE_DISPATCH.
#define CORVANE_DEVICE_OPERATIONS(X)                                                                         \
    X(listDevices, ListDevices)                                                                              \
    X(registerDevice, RegisterDevice)                                                                        \
    X(updateDevice, UpdateDevice)                                                                            \
    X(removeDevice, RemoveDevice)                                                                            \
    X(issueDeviceConfig, IssueDeviceConfig)                                                                  \
    X(issueDeviceConfigToken, IssueDeviceConfigToken) X(getDevicePlacement, GetDevicePlacement)
