/*
 * Finds where a value ends in one pass over the bytes; the container scan jumps over whole
 * strings, so brackets inside quotes don't count.
 */
#include "Json/JsonScan.h"

namespace corvane::platform::JsonScan {

qsizetype skipString(QByteArrayView json, qsizetype i) {
    for (++i; i < json.size(); ++i) {
        // The escaped byte is skipped too, so the quote in \" doesn't end the string.
        if (json[i] == '\\')
            ++i;
        else if (json[i] == '"')
            return i + 1;
    }
    return -1;
}

qsizetype skipContainer(QByteArrayView json, qsizetype i) {
    if (i >= json.size() || (json[i] != '{' && json[i] != '['))
        return -1;
    // For {"a":[1]} the depth goes 1, 2, 1, 0 and the result is 9.
    qsizetype depth = 0;
    while (i < json.size()) {
        const char c = json[i];
        if (c == '"') {
            i = skipString(json, i);
            if (i < 0)
                return -1;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return i + 1;
        ++i;
    }
    return -1;
}

} // namespace corvane::platform::JsonScan
