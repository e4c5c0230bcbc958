/*
 * Looks up the high and low four bits of each byte in a digit table.
 */
#include "Support/HexByteStrings.h"

namespace corvane {

QList<QString> hexByteStrings(const QByteArray& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    QList<QString> out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Unsigned first: a negative char would shift to a negative index.
        const auto byte = static_cast<unsigned char>(c);
        const char pair[2] = {digits[byte >> 4], digits[byte & 0x0f]};
        out.append(QString::fromLatin1(pair, 2));
    }
    return out;
}

} // namespace corvane
