/*
 * Resolves the function table once, on the first call, and keeps library and table in statics, so
 * the returned pointer stays valid; a failed load isn't tried again.
 */
#include "Keychain/LibCrypto.h"

namespace corvane::platform::keychain {

const LibCrypto* libCrypto() {
    static const LoadedLibrary file("libcrypto.so.3");
    static const std::optional<LibCrypto> loaded =
        resolveEntryPoints<LibCrypto>(file, [](LibCrypto& table, auto resolve) {
            CORVANE_LIBCRYPTO_ENTRY_POINTS(CORVANE_RESOLVE_ENTRY_POINT)
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace corvane::platform::keychain
