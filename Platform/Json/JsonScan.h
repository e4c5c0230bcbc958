#pragma once

#include <QByteArrayView>

// Finding where a JSON value ends without parsing it, for readers that cut one member out of a
// larger text. Neither checks what lies between the delimiters: the value is parsed afterwards.
namespace corvane::platform::JsonScan {

// Past the string whose opening quote is at `i`; -1 when it doesn't end.
qsizetype skipString(QByteArrayView json, qsizetype i);

// Past the object or array that opens at `i`; -1 when it doesn't end or none opens there.
qsizetype skipContainer(QByteArrayView json, qsizetype i);

} // namespace corvane::platform::JsonScan
