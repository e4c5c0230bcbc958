#pragma once

#include "Libraries/LoadedLibrary.h"

#include <sodium.h>

namespace corvane::platform {

// libsodium, opened with the first key, nonce or signature check rather than at the program's start:
// a start that shows the sign-in needs none of it.
#define CORVANE_SODIUM_ENTRY_POINTS(X)                                                                       \
    X(sodium_init) X(randombytes_buf) X(crypto_scalarmult_curve25519_base) X(crypto_sign_verify_detached)
struct Sodium {
    CORVANE_SODIUM_ENTRY_POINTS(CORVANE_ENTRY_POINT)
};

// The library, initialised; null when it is missing or its random source can't start.
const Sodium* sodium();

} // namespace corvane::platform
