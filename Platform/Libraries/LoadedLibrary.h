#pragma once

#include <QString>

#include <optional>
#include <type_traits>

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

// A table of a library's entry points, each member typed and named as the function it holds:
//   #define FOO_ENTRY_POINTS(X) X(foo_new) X(foo_free)
//   struct Foo { FOO_ENTRY_POINTS(CORVANE_ENTRY_POINT) };
//   resolveEntryPoints<Foo>(file, [](Foo& table, auto resolve) {
//   FOO_ENTRY_POINTS(CORVANE_RESOLVE_ENTRY_POINT) })
#define CORVANE_ENTRY_POINT(name) decltype(&::name) name = nullptr;
#define CORVANE_RESOLVE_ENTRY_POINT(name) resolve(table.name, #name);

// The table filled from `file` by `each`, which hands every entry point to its resolver; none when
// the file or any entry point is missing, so that a caller never meets half a library.
template <typename Table, typename Each>
std::optional<Table> resolveEntryPoints(const LoadedLibrary& file, Each each) {
    Table table;
    bool complete = file.isLoaded();
    each(table, [&](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(file.symbol(name));
        complete = complete && pointer != nullptr;
    });
    if (!complete)
        return std::nullopt;
    return table;
}

} // namespace corvane::platform
