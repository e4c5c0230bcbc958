/*
 * Builds the application's logger once, on first use, and writes handled failures as notices;
 * outside a catch block std::current_exception() is null and describeError would have nothing to
 * rethrow.
 */
#include "Model/FailureLog.h"

#include "Model/ErrorDescription.h"

#include "Bundle/Bundle.h"
#include "Log/Logger.h"

#include <exception>

namespace corvane {

const platform::Logger& appLog() {
    static const platform::Logger log(
        platform::Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.hollin.corvanevpn")),
        QStringLiteral("app"));
    return log;
}

void noteFailure(const platform::Logger& log, const QString& what) {
    log.notice(QStringLiteral("%1: %2"),
               {platform::publicValue(what), platform::publicValue(describeError(std::current_exception()))});
}

} // namespace corvane
