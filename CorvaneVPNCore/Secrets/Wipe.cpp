#include "Secrets/Wipe.h"

#include <cstring>

namespace corvane {

bool wipe(QByteArray& bytes) {
    if (bytes.isEmpty() || !bytes.isDetached())
        return false;
    // A write the compiler may not leave out, however dead the bytes look to it.
    explicit_bzero(bytes.data(), size_t(bytes.size()));
    return true;
}

} // namespace corvane
