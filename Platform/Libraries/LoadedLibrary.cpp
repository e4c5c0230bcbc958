#include "Libraries/LoadedLibrary.h"

#include <dlfcn.h>

namespace corvane::platform {

LoadedLibrary::LoadedLibrary(const char* file) {
    // Resolved whole now, so that a missing symbol shows here and not in the middle of a call;
    // local, so that its names never stand in for another library's.
    m_handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = QString::fromLocal8Bit(::dlerror());
}

void* LoadedLibrary::symbol(const char* name) const {
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace corvane::platform
