/*
 * Gives all callers one shared store, made on the first call, which may come from several threads
 * at once.
 */
#include "Keychain/KeychainItems.h"

#include "Keychain/SecretServiceKeychainItems.h"

namespace corvane::platform {

std::shared_ptr<KeychainItems> KeychainItems::system() {
    static const auto items = std::make_shared<SecretServiceKeychainItems>();
    return items;
}

} // namespace corvane::platform
