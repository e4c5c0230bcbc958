#include "Secrets/Wipe.h"

#include <sodium.h>

namespace corvane {

bool wipe(QByteArray& bytes) {
    if (bytes.isEmpty() || !bytes.isDetached())
        return false;
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    return true;
}

} // namespace corvane
