#pragma once

#include <exception>

namespace corvane {

// How a passkey or security-key ceremony failed, with the codes the sign-in flows tell apart: a
// prompt the person dismissed is `canceled`, an answer of the wrong kind `invalidResponse`.
struct AuthorizationError : std::exception {
    enum class Code {
        unknown = 1000,
        canceled = 1001,
        invalidResponse = 1002,
        notHandled = 1003,
        failed = 1004
    };

    explicit AuthorizationError(Code code) : code(code) {}

    Code code;

    bool operator==(const AuthorizationError& other) const { return code == other.code; }
    const char* what() const noexcept override { return "passkey ceremony failed"; }
};

} // namespace corvane
