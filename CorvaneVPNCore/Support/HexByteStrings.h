#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvane {

// One text per byte, in byte order, each two lower-case hexadecimal digits ("%02x": 0x0a is "0a").
QList<QString> hexByteStrings(const QByteArray& bytes);

} // namespace corvane
