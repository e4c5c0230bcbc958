#include "QRCode/QRCode.h"

#include "Libraries/LoadedLibrary.h"

#include <qrencode.h>

#include <memory>

namespace corvane::platform {

namespace {

// libqrencode, opened with the first code drawn rather than at the program's start.
struct Encoder {
    decltype(&QRcode_encodeData) encodeData = nullptr;
    decltype(&QRcode_free) free = nullptr;
};

const Encoder* encoder() {
    static const std::optional<Encoder> loaded = []() -> std::optional<Encoder> {
        static const LoadedLibrary file("libqrencode.so.4");
        const Encoder found{reinterpret_cast<decltype(&QRcode_encodeData)>(file.symbol("QRcode_encodeData")),
                            reinterpret_cast<decltype(&QRcode_free)>(file.symbol("QRcode_free"))};
        return found.encodeData && found.free ? std::optional(found) : std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace

std::optional<QRCode> QRCode::encode(const QByteArray& text) {
    const Encoder* library = encoder();
    if (text.isEmpty() || !library)
        return std::nullopt;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        library->encodeData(static_cast<int>(text.size()),
                            reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_M),
        library->free);
    if (!code)
        return std::nullopt;
    QList<bool> modules;
    modules.reserve(code->width * code->width);
    for (int i = 0; i < code->width * code->width; ++i)
        modules.append((code->data[i] & 1) != 0); // the lowest bit is the module's colour
    return QRCode(code->width, std::move(modules));
}

bool QRCode::isDark(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_size || y >= m_size)
        return false;
    return m_modules[y * m_size + x];
}

} // namespace corvane::platform
