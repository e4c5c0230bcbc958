#include "Passkeys/SecurityKeyPin.h"

#include <QStringEncoder>

#include <cstring>

namespace corvane::platform::passkeys {

std::shared_ptr<const SecurityKeyPin> SecurityKeyPin::fromTyped(QString& typed) {
    return std::make_shared<const SecurityKeyPin>(typed);
}

SecurityKeyPin::SecurityKeyPin(QString& typed) {
    QStringEncoder utf8(QStringEncoder::Utf8);
    // Sized once, so that no reallocation leaves a copy behind.
    m_bytes.assign(static_cast<size_t>(utf8.requiredSpace(typed.size())) + 1, '\0');
    char* end = utf8.appendToBuffer(m_bytes.data(), typed);
    *end = '\0';
    m_bytes.resize(static_cast<size_t>(end - m_bytes.data()) + 1);
    // data() detaches a shared text first: then only this copy can be wiped, the others are out of
    // reach here.
    if (!typed.isEmpty())
        explicit_bzero(typed.data(), static_cast<size_t>(typed.size()) * sizeof(QChar));
}

SecurityKeyPin::~SecurityKeyPin() {
    wipe();
}

void SecurityKeyPin::wipe() {
    explicit_bzero(m_bytes.data(), m_bytes.size());
}

} // namespace corvane::platform::passkeys
