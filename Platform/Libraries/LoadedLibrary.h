#pragma once

#include <QString>

namespace corvane::platform {

// A shared library opened by its file name when first asked for, not when the program starts: code
// that only a later page uses (a security key, a QR code) costs the start neither the mapping nor the
// relocation of the library and what it needs. Once opened it stays mapped for the life of the
// process: a worker may still be inside it while statics end.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* file);
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    // The entry point of that name; null when the library or the name is missing.
    void* symbol(const char* name) const;
    // Why the library couldn't be opened; empty when it was.
    const QString& error() const { return m_error; }

private:
    void* m_handle = nullptr;
    QString m_error;
};

} // namespace corvane::platform
