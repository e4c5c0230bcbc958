#pragma once

#include "API/Operations/OperationList.h"
#include "HTTP/CancellationToken.h"

#include <QCoroTask>

namespace corvane {

// The service API: one requirement per operation, in the order of api::OperationID, named by
// the operation identifier and shaped like
//
//   virtual QCoro::Task<Operations::GetMe::Output> getMe(Operations::GetMe::Input input,
//       platform::http::CancellationToken cancellation = {}) const = 0;
//
// A requirement fails with platform::http::ClientError only.
class APIProtocol {
public:
    virtual ~APIProtocol();

#define CORVANE_API_REQUIREMENT(method, Type)                                                                \
    virtual QCoro::Task<Operations::Type::Output> method(                                                    \
        Operations::Type::Input input, platform::http::CancellationToken cancellation = {}) const = 0;
    CORVANE_API_OPERATIONS(CORVANE_API_REQUIREMENT)
#undef CORVANE_API_REQUIREMENT
};

} // namespace corvane
