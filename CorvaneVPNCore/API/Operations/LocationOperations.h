#pragma once

// Where traffic can appear: the exit IP the service sees, the server locations, and getting one
// location ready.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/LocationSchemas.h"

namespace corvane::Operations {

// GET "/ip"
using GetExitIp = PlainOperation<
    api::OperationID::getExitIp,
    api::Output<api::JsonStatus<200, Components::Schemas::DataExitIp>, api::ProblemStatus<500>>>;

// GET "/locations", with the service's caching advice.
struct ListLocations {
    static constexpr api::OperationID id = api::OperationID::listLocations;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
        friend bool operator==(const Input&, const Input&) = default;
    };
    struct OkHeaders {
        std::optional<QString> cacheControl;
        static constexpr auto fields() {
            return coding::fieldList(coding::field("Cache-Control", &OkHeaders::cacheControl));
        }
        friend bool operator==(const OkHeaders&, const OkHeaders&) = default;
    };
    using Output = api::Output<api::JsonStatus<200, Components::Schemas::DataListLocation, OkHeaders>,
                               api::ProblemStatus<500>>;
};

// POST "/locations/{}/warm"; the service answers 202 with the location.
using WarmLocation = PathOperation<
    api::OperationID::warmLocation, LocationCodePath,
    api::Output<api::JsonStatus<202, Components::Schemas::DataLocation>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<402>, api::ProblemStatus<404>,
                api::ProblemStatus<429>, api::ProblemStatus<500>, api::ProblemStatus<503>>>;

} // namespace corvane::Operations

#define CORVANE_LOCATION_OPERATIONS(X)                                                                       \
    X(getExitIp, GetExitIp) X(listLocations, ListLocations) X(warmLocation, WarmLocation)
