/*
 * Turns bytes into a square of dark and light modules with libqrencode, which is loaded on first
 * use. encode() copies the library's result into a QRCode of its own, so isDark() needs no
 * library.
 */
#include "QRCode/QRCode.h"

#include "Libraries/LoadedLibrary.h"

#include <qrencode.h>

#include <memory>

namespace corvane::platform {

namespace {

// libqrencode, opened with the first code drawn rather than at the program's start.
#define CORVANE_QRENCODE_ENTRY_POINTS(X) X(QRcode_encodeData) X(QRcode_free)
struct Encoder {
    CORVANE_QRENCODE_ENTRY_POINTS(CORVANE_ENTRY_POINT)
};

const Encoder* encoder() {
    static const LoadedLibrary file("libqrencode.so.4");
    static const std::optional<Encoder> loaded =
        resolveEntryPoints<Encoder>(file, [](Encoder& table, auto resolve) {
            CORVANE_QRENCODE_ENTRY_POINTS(CORVANE_RESOLVE_ENTRY_POINT)
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace

std::optional<QRCode> QRCode::encode(const QByteArray& text) {
    const Encoder* library = encoder();
    // Empty input and a missing library both give none, as does a failed encoding below.
    if (text.isEmpty() || !library)
        return std::nullopt;
    // Version 0 lets the library pick the smallest version that fits; its own free function
    // releases the result on each way out.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        library->QRcode_encodeData(static_cast<int>(text.size()),
                                   reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_M),
        library->QRcode_free);
    if (!code)
        return std::nullopt;
    QList<bool> modules;
    // The smallest code is 21 modules wide, which makes 441 entries.
    modules.reserve(code->width * code->width);
    for (int i = 0; i < code->width * code->width; ++i)
        modules.append((code->data[i] & 1) != 0); // the lowest bit is the module's colour
    return QRCode(code->width, std::move(modules));
}

bool QRCode::isDark(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_size || y >= m_size)
        return false;
    // With a size of 21, column 3 of row 2 is entry 45.
    return m_modules[y * m_size + x];
}

} // namespace corvane::platform
