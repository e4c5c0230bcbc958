#include "Passkeys/Fido2Library.h"

#include "Libraries/LoadedLibrary.h"

#include <optional>

namespace corvane::platform::passkeys {

const Fido2Library* fido2Library() {
    static const std::optional<Fido2Library> loaded = []() -> std::optional<Fido2Library> {
        static const LoadedLibrary file("libfido2.so.1");
        Fido2Library library;
        bool complete = file.isLoaded();
#define CORVANE_FIDO2_RESOLVE(name)                                                                          \
    library.name = reinterpret_cast<decltype(library.name)>(file.symbol(#name));                             \
    complete = complete && library.name;
        CORVANE_FIDO2_ENTRY_POINTS(CORVANE_FIDO2_RESOLVE)
#undef CORVANE_FIDO2_RESOLVE
        if (!complete)
            return std::nullopt;
        library.fido_init(0);
        return library;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace corvane::platform::passkeys
