#pragma once

#include <QString>

namespace corvane::ByteText {

// A byte count for display, in decimal units from kilobytes to terabytes ("1.29 GB", "252 MB"),
// in the default locale. Counts beyond the largest signed 64-bit integer read as that integer.
QString string(quint64 bytes);

} // namespace corvane::ByteText
