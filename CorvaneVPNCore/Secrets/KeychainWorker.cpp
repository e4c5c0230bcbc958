/*
 * Hands out one function-local static worker, built at the first call and shared by all callers.
 */
#include "Secrets/KeychainWorker.h"

namespace corvane {

SerialWorker& keychainWorker() {
    static SerialWorker worker;
    return worker;
}

} // namespace corvane
