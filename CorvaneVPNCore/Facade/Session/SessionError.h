#pragma once

#include <exception>

namespace corvane {

// There is no session, or the service has ended it.
struct SessionError : std::exception {
    enum class Case { signedOut };

    Case value = Case::signedOut;

    static SessionError signedOut() { return {}; }

    bool operator==(const SessionError& other) const { return value == other.value; }
    const char* what() const noexcept override { return "Signed out: there is no session."; }
};

} // namespace corvane
