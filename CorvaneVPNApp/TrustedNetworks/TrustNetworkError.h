#pragma once

#include <exception>

namespace corvane {

// Why a network could not be trusted. It has no user text: the caller says what it shows.
struct TrustNetworkError : std::exception {
    enum class Case { openNetwork }; // anyone can join an open network under any name

    Case value = Case::openNetwork;

    static TrustNetworkError openNetwork() { return {}; }

    bool operator==(const TrustNetworkError& other) const { return value == other.value; }
    const char* what() const noexcept override { return "An open network cannot be trusted."; }
};

} // namespace corvane
