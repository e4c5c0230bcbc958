/*
 * Gives each kind of security key failure a fixed English text, without allocating, as a noexcept
 * what() should.
 */
#include "Passkeys/SecurityKey.h"

namespace corvane::platform::passkeys {

const char* SecurityKeyError::what() const noexcept {
    switch (kind) {
    case Kind::notAvailable:
        return "no security key is attached";
    case Kind::cancelled:
        return "the security key request was cancelled";
    case Kind::refused:
        return "the security key refused the request";
    case Kind::timedOut:
        return "the security key was not touched in time";
    // Shares the general text below, which also covers a value outside the enum.
    case Kind::failed:
        break;
    }
    return "the security key request failed";
}

} // namespace corvane::platform::passkeys
