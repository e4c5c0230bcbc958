/*
 * Starts and stops crash reporting at most once at a time, with the started flag shared by the
 * whole process. Starting needs an endpoint in the bundle; the options then turn off the automatic
 * extras and send each event through scrubbedCrashEvent() first. The reporter is passed in as a
 * service, and liveCrashReporter() supplies the one that forwards to the platform's crash
 * reporter.
 */
#include "Shell/CrashReporting.h"

#include "Bundle/Bundle.h"
#include "CrashReporter/CrashScrub.h"
#include "Links/VersionText.h"

#include <QCoreApplication>
#include <QThread>

namespace corvane {

namespace crash = platform::crash;

namespace {

bool started = false;

class LiveCrashReporter final : public CrashReporterService {
public:
    void start(const std::function<void(crash::CrashReporterOptions&)>& configure) override {
        crash::CrashReporter::start(configure);
    }
    void close() override { crash::CrashReporter::close(); }
};

} // namespace

CrashReporterService& liveCrashReporter() {
    static LiveCrashReporter reporter;
    return reporter;
}

// Drops whole fields first, then lets the platform's scrubber remove the current personal names
// from what is left of the event.
crash::CrashEvent scrubbedCrashEvent(crash::CrashEvent event) {
    event.user.reset();
    event.request.reset();
    event.serverName.reset();
    event.breadcrumbs = {};
    return crash::withoutPersonalDetails(std::move(event), crash::PersonalNames::current());
}

void startCrashReporting(CrashReporterService& reporter, const platform::Bundle* bundle) {
    const platform::Bundle& main = bundle ? *bundle : platform::Bundle::main();
    if (started)
        return;
    const auto endpoint = main.string(crashReporterEndpointKey);
    // The flag stays false here, so a later call with a bundle that names an endpoint can still
    // start reporting.
    if (!endpoint || endpoint->isEmpty())
        return;
    const QString environment =
        main.string(crashReporterEnvironmentKey).value_or(QStringLiteral("production"));
    const QString release = QStringLiteral("corvanevpn-linux@") + versionText(main);
    const QString endpointText = *endpoint;
    // The texts are captured by value, so the callback depends on neither this function's locals
    // nor the bundle.
    reporter.start([endpointText, environment, release](crash::CrashReporterOptions& options) {
        Q_ASSERT(!QCoreApplication::instance() ||
                 QThread::currentThread() == QCoreApplication::instance()->thread());
        options.endpoint = endpointText;
        options.environment = environment;
        options.release = release;
        options.sendDefaultPii = false;
        options.maxBreadcrumbs = 0;
        options.enableNetworkTracking = false;
        options.enableNetworkBreadcrumbs = false;
        options.enableCaptureFailedRequests = false;
        options.tracesSampleRate = 0;
        options.beforeSend = [](crash::CrashEvent event) -> std::optional<crash::CrashEvent> {
            return scrubbedCrashEvent(std::move(event));
        };
    });
    started = true;
}

void stopCrashReporting(CrashReporterService& reporter) {
    if (!started)
        return;
    reporter.close();
    // Clearing the flag lets reporting be started again after a stop.
    started = false;
}

bool crashReportingStarted() {
    return started;
}

} // namespace corvane
