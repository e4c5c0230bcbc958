/*
 * Builds the logger once, on first call, falling back to a fixed name without a bundle identifier.
 */
#include "SharedLog.h"

#include "Bundle/Bundle.h"

namespace corvane {

const platform::Logger& widgetsLog() {
    static const platform::Logger logger(
        platform::Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.hollin.corvanevpn")),
        QStringLiteral("widgets"));
    return logger;
}

} // namespace corvane
