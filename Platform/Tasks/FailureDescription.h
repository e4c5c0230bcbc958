#pragma once

#include <QString>

#include <exception>

namespace corvane {

// A failure in words for the log, never for people: its what(), or "unknown error" for anything
// that is no std::exception.
QString describe(const std::exception_ptr& error);

} // namespace corvane
