#pragma once

#include <exception>

namespace corvane {

// How a browser sign-in ended without a callback address: the person closed it, or anything else.
struct WebAuthenticatorFailure : std::exception {
    enum class Kind { cancelled, failed };

    explicit WebAuthenticatorFailure(Kind kind) : kind(kind) {}

    Kind kind;

    bool operator==(const WebAuthenticatorFailure& other) const { return kind == other.kind; }
    const char* what() const noexcept override {
        return kind == Kind::cancelled ? "web sign-in cancelled" : "web sign-in failed";
    }
};

} // namespace corvane
