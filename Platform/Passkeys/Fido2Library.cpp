/*
 * Opens libfido2 once, fills a table with its functions and returns that same table on later
 * calls.
 */
#include "Passkeys/Fido2Library.h"

namespace corvane::platform::passkeys {

const Fido2Library* fido2Library() {
    static const LoadedLibrary file("libfido2.so.1");
    static const std::optional<Fido2Library> loaded = [] {
        std::optional<Fido2Library> library =
            resolveEntryPoints<Fido2Library>(file, [](Fido2Library& table, auto resolve) {
                CORVANE_FIDO2_ENTRY_POINTS(CORVANE_RESOLVE_ENTRY_POINT)
            });
        // libfido2 wants this before its other calls; the static's initialiser runs it once.
        if (library)
            library->fido_init(0);
        return library;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace corvane::platform::passkeys
