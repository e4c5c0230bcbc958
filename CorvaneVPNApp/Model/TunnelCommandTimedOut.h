#pragma once

#include <exception>

namespace corvane {

// What a caller waiting for a tunnel command gets when the model's queue gave up on it.
struct TunnelCommandTimedOut : std::exception {
    const char* what() const noexcept override { return "the tunnel command did not finish in time"; }
};

} // namespace corvane
