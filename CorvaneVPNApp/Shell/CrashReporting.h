#pragma once

#include "CrashReporter/CrashReporter.h"

#include <functional>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

// The reporter that the set-up starts and closes; the live one is the platform crash reporter.
class CrashReporterService {
public:
    virtual ~CrashReporterService() = default;
    virtual void start(const std::function<void(platform::crash::CrashReporterOptions&)>& configure) = 0;
    virtual void close() = 0;
};

CrashReporterService& liveCrashReporter();

// Information-dictionary keys of the reporter.
inline const QString crashReporterEndpointKey = QStringLiteral("CorvaneVPNCrashReporterDSN");
inline const QString crashReporterEnvironmentKey = QStringLiteral("CorvaneVPNCrashReporterEnvironment");

// Starts reporting unless it runs already or the bundle names no endpoint; never fails.
void startCrashReporting(CrashReporterService& reporter = liveCrashReporter(),
                         const platform::Bundle* bundle = nullptr);
// Closes the reporter when the set-up started it.
void stopCrashReporting(CrashReporterService& reporter = liveCrashReporter());
bool crashReportingStarted();

// Keeps personal and network data out: no user, request, server name or breadcrumbs.
platform::crash::CrashEvent scrubbedCrashEvent(platform::crash::CrashEvent event);

} // namespace corvane
