/*
 * Declares each call as a type that carries its identifier, its input and the statuses its output
 * can hold. Client's send takes the Input of such a type and gives back its Output, while the HTTP
 * method and path stand in the row that the identifier selects in operationTable. Calls of a
 * common shape are aliases of shared templates; leasing is a struct of its own, with idempotent
 * headers beside a JSON body. The list macro at the end feeds CORVANE_API_OPERATIONS, from which
 * Client gets its overrides.
 */
#pragma once

// Dedicated IPs under "/dedicated-ips": list, lease, read, share with members, release, and
// switch to or back from the shared fallback.

#include "API/Operations/PlainOperations.h"
#include "API/Schemas/DedicatedIpSchemas.h"

namespace corvane::Operations {

// GET "/dedicated-ips"
using ListDedicatedIps =
    PlainOperation<api::OperationID::listDedicatedIps,
                   api::Output<api::JsonStatus<200, Components::Schemas::DataListDedicatedIp>,
                               api::ProblemStatus<401>, api::ProblemStatus<500>>>;

// POST "/dedicated-ips"; success is 201 only.
struct LeaseDedicatedIp {
    // Selects row 16 of operationTable, POST "/dedicated-ips". Listing has the same path and
    // another method, so the identifier, not the path, tells the two apart.
    static constexpr api::OperationID id = api::OperationID::leaseDedicatedIp;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        // Takes the operation's own AcceptableContentType, so the headers and the declared content
        // types change together.
        api::IdempotentHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Components::Schemas::LeaseDedicatedIpPayload> body;
        // Compares headers and body; a member type without an == of its own would leave this
        // operator deleted.
        friend bool operator==(const Input&, const Input&) = default;
    };
    using Output = api::Output<api::JsonStatus<201, Components::Schemas::DataDedicatedIp>,
                               api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<402>,
                               api::ProblemStatus<403>, api::ProblemStatus<409>, api::ProblemStatus<500>>;
};

// GET "/dedicated-ips/{}"
using GetDedicatedIp = PathOperation<
    api::OperationID::getDedicatedIp, IpIdPath,
    api::Output<api::JsonStatus<200, Components::Schemas::DataDedicatedIp>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<404>, api::ProblemStatus<500>>>;

// PATCH "/dedicated-ips/{}": which members may use it.
using UpdateDedicatedIpAccess = PathJsonBodyOperation<
    api::OperationID::updateDedicatedIpAccess, IpIdPath, Components::Schemas::UpdateDedicatedIpPayload,
    api::Output<api::JsonStatus<200, Components::Schemas::DataDedicatedIp>, api::ProblemStatus<400>,
                api::ProblemStatus<401>, api::ProblemStatus<403>, api::ProblemStatus<404>,
                api::ProblemStatus<500>>>;

// DELETE "/dedicated-ips/{}"
using ReleaseDedicatedIp = PathOperation<
    api::OperationID::releaseDedicatedIp, IpIdPath,
    api::Output<api::Status<204>, api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<403>,
                api::ProblemStatus<404>, api::ProblemStatus<409>, api::ProblemStatus<500>>,
    api::ProblemOnlyContentTypes>;

// "/dedicated-ips/{}/shared-fallback": POST moves the IP to the shared fallback, DELETE moves it
// back. The two differ only in method and identifier; each is its own type.
template <api::OperationID Id>
using SharedFallbackCall =
    PathOperation<Id, IpIdPath,
                  api::Output<api::JsonStatus<200, Components::Schemas::DataDedicatedIp>,
                              api::ProblemStatus<400>, api::ProblemStatus<401>, api::ProblemStatus<404>,
                              api::ProblemStatus<409>, api::ProblemStatus<500>>>;
using UseSharedFallback = SharedFallbackCall<api::OperationID::useSharedFallback>;
using LeaveSharedFallback = SharedFallbackCall<api::OperationID::leaveSharedFallback>;

} // namespace corvane::Operations

#define CORVANE_DEDICATED_IP_OPERATIONS(X)                                                                   \
    X(listDedicatedIps, ListDedicatedIps)                                                                    \
    X(leaseDedicatedIp, LeaseDedicatedIp)                                                                    \
    X(getDedicatedIp, GetDedicatedIp)                                                                        \
    X(updateDedicatedIpAccess, UpdateDedicatedIpAccess)                                                      \
    X(releaseDedicatedIp, ReleaseDedicatedIp)                                                                \
    X(useSharedFallback, UseSharedFallback) X(leaveSharedFallback, LeaveSharedFallback)
