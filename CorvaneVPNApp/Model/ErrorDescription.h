#pragma once

#include <QString>

#include <exception>

namespace corvane {

// An error in words for the log (never for people): the client's description or what().
QString describeError(std::exception_ptr error);

} // namespace corvane
