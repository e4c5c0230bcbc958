#include "QRCode/QRCode.h"

#include <qrencode.h>

#include <memory>

namespace corvane::platform {

std::optional<QRCode> QRCode::encode(const QByteArray& text) {
    if (text.isEmpty())
        return std::nullopt;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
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
