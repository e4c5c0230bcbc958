#pragma once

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
};

} // namespace corvane
