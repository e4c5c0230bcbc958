#pragma once

#include <exception>

namespace corvane {

// Work that was cancelled, or replaced by newer work, before it finished; nobody is told about it.
struct TaskCancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

} // namespace corvane
