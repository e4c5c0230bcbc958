#include "Keychain/LibCrypto.h"

#include "Libraries/LoadedLibrary.h"

#include <optional>

namespace corvane::platform::keychain {

const LibCrypto* libCrypto() {
    static const std::optional<LibCrypto> loaded = []() -> std::optional<LibCrypto> {
        static const LoadedLibrary file("libcrypto.so.3");
        LibCrypto library;
        bool complete = file.isLoaded();
#define CORVANE_LIBCRYPTO_RESOLVE(name)                                                                      \
    library.name = reinterpret_cast<decltype(library.name)>(file.symbol(#name));                             \
    complete = complete && library.name;
        CORVANE_LIBCRYPTO_ENTRY_POINTS(CORVANE_LIBCRYPTO_RESOLVE)
#undef CORVANE_LIBCRYPTO_RESOLVE
        if (!complete)
            return std::nullopt;
        return library;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace corvane::platform::keychain
