/*
 * Opens libsodium, fills its table and initialises it on the first call, once for the process;
 * later calls get the same table, or null again after a failure.
 */
#include "Libraries/Sodium.h"

namespace corvane::platform {

const Sodium* sodium() {
    static const LoadedLibrary file("libsodium.so.23");
    static const std::optional<Sodium> loaded = [] {
        std::optional<Sodium> table = resolveEntryPoints<Sodium>(file, [](Sodium& table, auto resolve) {
            CORVANE_SODIUM_ENTRY_POINTS(CORVANE_RESOLVE_ENTRY_POINT)
        });
        if (table && table->sodium_init() < 0)
            table.reset();
        return table;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace corvane::platform
