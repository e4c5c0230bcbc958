/*
 * Checks how crash reporting is started, stopped and configured, using a reporter that sends
 * nothing and records the calls. startCrashReporting reads the bundle and passes a configuration
 * step to the reporter's start; the options filled in there, including the beforeSend filter, are
 * what the tests inspect. Whether reporting has started is kept outside the fixture and shared by
 * the tests, so each start needs a stop before another can take effect.
 */
#include "Shell/CrashReporting.h"

#include "Bundle/Bundle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

using namespace corvane;
using corvane::platform::Bundle;
using corvane::platform::crash::CrashEvent;
using corvane::platform::crash::CrashReporterOptions;

namespace {

// Records what the set-up asks of the reporter, running the configuration step as a reporter does.
struct RecordingReporter : CrashReporterService {
    int starts = 0;
    int closes = 0;
    CrashReporterOptions options;
    void start(const std::function<void(CrashReporterOptions&)>& configure) override {
        ++starts;
        // Cleared on each start, so values left by an earlier start cannot pass for new ones.
        options = {};
        configure(options);
    }
    void close() override { ++closes; }
};

Bundle bundle(QJsonObject info) {
    info.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3.0"));
    info.insert(QStringLiteral("CFBundleVersion"), QStringLiteral("412"));
    return Bundle(info, {});
}

const Bundle kReporting =
    bundle({{QStringLiteral("CorvaneVPNCrashReporterDSN"), QStringLiteral("https://r.example/1")}});

class CrashReportingTest : public ::testing::Test {
protected:
    // The started state outlives the fixture. Without this stop, the next test's start would be
    // ignored.
    void TearDown() override { stopCrashReporting(reporter); }
    RecordingReporter reporter;
};

TEST_F(CrashReportingTest, StartsOnceWithOptionsThatKeepPersonalDataOut) {
    startCrashReporting(reporter, &kReporting);
    // Ignored because reporting already runs; the reporter is not configured again.
    startCrashReporting(reporter, &kReporting);
    EXPECT_EQ(reporter.starts, 1);
    EXPECT_TRUE(crashReportingStarted());

    const CrashReporterOptions& options = reporter.options;
    EXPECT_EQ(options.endpoint, QStringLiteral("https://r.example/1"));
    // The bundle has no environment entry, so the default applies.
    EXPECT_EQ(options.environment, QStringLiteral("production"));
    EXPECT_EQ(options.release, QStringLiteral("corvanevpn-linux@2.3.0 (412)"));
    EXPECT_FALSE(options.sendDefaultPii);
    EXPECT_EQ(options.maxBreadcrumbs, 0);
    EXPECT_FALSE(options.enableNetworkTracking);
    EXPECT_FALSE(options.enableNetworkBreadcrumbs);
    EXPECT_FALSE(options.enableCaptureFailedRequests);
    EXPECT_EQ(options.tracesSampleRate, 0);

    ASSERT_TRUE(options.beforeSend);
    CrashEvent event;
    // The fields to be removed are filled first, so that their absence afterwards proves the
    // filter cleared them.
    event.user = QJsonObject{{QStringLiteral("id"), QStringLiteral("u1")}};
    event.request = QJsonObject{{QStringLiteral("url"), QStringLiteral("https://api")}};
    event.serverName = QStringLiteral("laptop");
    event.breadcrumbs = QJsonArray{QStringLiteral("crumb")};
    event.release = QStringLiteral("kept");
    // The program runs from the person's home; neither it nor a field of the event names them.
    const QString home = QDir::homePath();
    event.frames = {home + QStringLiteral("/Applications/CorvaneVPN/CorvaneVPN(+0x1162)[0x5635]")};
    event.environment = QStringLiteral("built in ") + home + QStringLiteral("/src");
    event.contexts = QJsonObject{{QStringLiteral("os"), home}};
    const auto sent = options.beforeSend(event);
    ASSERT_TRUE(sent); // never dropped
    EXPECT_FALSE(sent->user);
    EXPECT_FALSE(sent->request);
    EXPECT_FALSE(sent->serverName);
    EXPECT_TRUE(sent->breadcrumbs.isEmpty());
    EXPECT_EQ(sent->release, QStringLiteral("kept"));
    // The directory in front of the program is cut, while the offset and address needed to locate
    // the crash stay.
    EXPECT_EQ(sent->frames, QStringList{QStringLiteral("CorvaneVPN(+0x1162) [0x5635]")});
    // A path under home inside longer text shrinks to its last part: with home /home/u, "built in
    // /home/u/src" becomes "built in src".
    EXPECT_EQ(sent->environment, QStringLiteral("built in src"));
    // Home on its own has nothing below it to keep and becomes "~". The filter also reaches values
    // nested in contexts.
    EXPECT_EQ(sent->contexts.value(QStringLiteral("os")).toString(), QStringLiteral("~"));
}

TEST_F(CrashReportingTest, StartStopStartStartsTwiceAndClosesOnce) {
    // Stopping before any start must not close the reporter.
    stopCrashReporting(reporter);
    EXPECT_EQ(reporter.closes, 0);
    startCrashReporting(reporter, &kReporting);
    stopCrashReporting(reporter);
    stopCrashReporting(reporter);
    EXPECT_FALSE(crashReportingStarted());
    startCrashReporting(reporter, &kReporting);
    EXPECT_EQ(reporter.starts, 2);
    // The second stop found nothing running. The last start is closed in TearDown, after this
    // count is read.
    EXPECT_EQ(reporter.closes, 1);
}

TEST_F(CrashReportingTest, EndpointAndEnvironmentEntries) {
    // Empty text, a number and a missing entry each mean no endpoint, and without one the reporter
    // is not started.
    for (const QJsonValue& endpoint : {QJsonValue(QString()), QJsonValue(7), QJsonValue()}) {
        QJsonObject info;
        if (!endpoint.isNull())
            info.insert(QStringLiteral("CorvaneVPNCrashReporterDSN"), endpoint);
        const Bundle without = bundle(info);
        startCrashReporting(reporter, &without);
        EXPECT_EQ(reporter.starts, 0);
        EXPECT_FALSE(crashReportingStarted());
    }
    struct Case {
        QJsonValue value;
        QString environment;
    };
    // A value that is not text falls back to "production", but empty text is taken as it stands.
    // This differs from the endpoint, where empty counts as absent.
    for (const Case& c :
         {Case{QJsonValue(3), QStringLiteral("production")}, Case{QJsonValue(QString()), QString()},
          Case{QJsonValue(QStringLiteral("staging")), QStringLiteral("staging")}}) {
        const Bundle with =
            bundle({{QStringLiteral("CorvaneVPNCrashReporterDSN"), QStringLiteral("https://r.example/1")},
                    {QStringLiteral("CorvaneVPNCrashReporterEnvironment"), c.value}});
        startCrashReporting(reporter, &with);
        EXPECT_EQ(reporter.options.environment, c.environment);
        // Without this stop the next start would be ignored and the options would still show the
        // previous environment.
        stopCrashReporting(reporter);
    }
}

} // namespace
