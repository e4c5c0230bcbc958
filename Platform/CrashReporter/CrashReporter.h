#pragma once

#include "CrashReporter/CrashEvent.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::platform::http {
class Transport;
}

namespace corvane::platform::crash {

struct CrashReporterOptions {
    QString endpoint; // where events are posted as JSON; nothing starts without it
    QString environment = QStringLiteral("production");
    QString release;
    // False: every event leaves with its paths cut to file names and without the home folder or
    // login name (see CrashScrub.h), whatever the before-send hook did.
    bool sendDefaultPii = false;
    int maxBreadcrumbs = 100;
    bool enableNetworkTracking = true;
    bool enableNetworkBreadcrumbs = true;
    bool enableCaptureFailedRequests = true;
    double tracesSampleRate = 0;
    // Sees every event before it leaves and may change it; an absent result drops the event.
    std::function<std::optional<CrashEvent>(CrashEvent)> beforeSend;
    // The private folder that keeps crash notes until they are sent.
    QString reportFolder = defaultReportFolder();
    std::shared_ptr<http::Transport> transport;

    static QString defaultReportFolder();
};

// A small crash reporter for this process. Started, it catches fatal signals and writes a crash
// note (signal, thread, time, release, environment, backtrace) into its private folder with
// async-signal-safe calls only, then lets the process die of the signal. On the next start it
// sends the waiting notes to the endpoint through the before-send hook and deletes each one the
// endpoint took. Main thread only.
class CrashReporter {
public:
    // Runs `configure` to fill the options, then catches crashes and sends waiting notes.
    // Returns false, and starts nothing, when the options name no endpoint.
    static bool start(const std::function<void(CrashReporterOptions&)>& configure);
    // Stops catching crashes; waiting notes stay for the next start.
    static void close();
    static bool isEnabled();
    static const CrashReporterOptions* options();

    // Sends every waiting note; the number that the endpoint accepted. Never fails.
    static QCoro::Task<int> sendPendingReports();

private:
    // Takes a copy: the reporter may be closed or started again while it sends.
    static QCoro::Task<int> sendEach(CrashReporterOptions options);
};

} // namespace corvane::platform::crash
