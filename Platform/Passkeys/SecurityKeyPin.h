#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace corvane::platform::passkeys {

// A security key's PIN while a ceremony needs it: UTF-8 in one buffer that is never copied (the
// ceremony and its worker share it) and is wiped when the last holder lets it go.
class SecurityKeyPin {
public:
    // Encodes the typed text straight into the buffer, then wipes the typed text in place (it
    // keeps its length, every character zero).
    static std::shared_ptr<const SecurityKeyPin> fromTyped(QString& typed);

    explicit SecurityKeyPin(QString& typed);
    ~SecurityKeyPin();
    SecurityKeyPin(const SecurityKeyPin&) = delete;
    SecurityKeyPin& operator=(const SecurityKeyPin&) = delete;

    // NUL-terminated, as the key's library takes it.
    const char* data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size() - 1; }

    // Zeroes every byte; the destructor does it too.
    void wipe();

private:
    std::vector<char> m_bytes;
};

} // namespace corvane::platform::passkeys
