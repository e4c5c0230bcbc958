/*
 * Builds the sign-in logger on first use and returns that same instance from then on.
 */
#include "Facade/FacadeLog.h"

#include "Bundle/Bundle.h"

namespace corvane {

const platform::Logger& sessionLog() {
    static const platform::Logger logger(
        platform::Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.hollin.corvanevpn")),
        QStringLiteral("sign-in"));
    return logger;
}

} // namespace corvane
