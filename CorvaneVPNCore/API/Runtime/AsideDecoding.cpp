/*
 * Creates the shared decoding worker on first use and returns that same one afterwards.
 */
#include "API/Runtime/AsideDecoding.h"

namespace corvane::api {

SerialWorker& decodingWorker() {
    static SerialWorker worker;
    return worker;
}

} // namespace corvane::api
