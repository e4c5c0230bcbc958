#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace corvane::platform {

// A QR code as a square of modules, without the quiet zone; views draw it at any size.
class QRCode {
public:
    // The code of `text` at the medium error-correction level, in byte mode; none when the text
    // does not fit a QR code.
    static std::optional<QRCode> encode(const QByteArray& text);

    int size() const { return m_size; }
    // Whether the module in column x, row y is dark; outside the square nothing is.
    bool isDark(int x, int y) const;

private:
    QRCode(int size, QList<bool> modules) : m_size(size), m_modules(std::move(modules)) {}

    int m_size = 0;
    QList<bool> m_modules; // row by row
};

} // namespace corvane::platform
