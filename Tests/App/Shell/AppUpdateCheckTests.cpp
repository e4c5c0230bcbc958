/*
 * Exercises the minimum-build check against a local HTTP server and a hand-moved clock, then the
 * lookups that read update addresses and a server label from a bundle. The fixture's makeCheck
 * ties server address, bundle and clock together. A test scripts the server's answer, awaits
 * check(), and then reads the verdict, the time of the last check and the number of requests. The
 * answer has to be scripted before check() is called. The bundle lookups need no server, so they
 * use plain tests.
 */
#include "Shell/AppUpdateCheck.h"
#include "Shell/BundleUpdateEntries.h"

#include "Bundle/Bundle.h"
#include "Facade/CorvaneVPNAPI.h"
#include "HTTP/NetworkTransport.h"
#include "Support/ManualClock.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

using namespace corvane;
using corvane::platform::Bundle;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;

namespace {

const QString kVersionsPath = QStringLiteral("/v1/apps/linux/versions");

// Both numbers sit inside a "data" object. An answer with them at the top level counts as failed,
// as FailedAnswersKeepTheVerdictAndCountForTheHour shows.
ScriptedResponse versions(qint64 minBuild, qint64 latestBuild) {
    return ScriptedResponse::json(
        200, QJsonDocument(QJsonObject{
                 {QStringLiteral("data"), QJsonObject{{QStringLiteral("minBuild"), minBuild},
                                                      {QStringLiteral("latestBuild"), latestBuild}}}}));
}

// The build is text, not a number, so tests can pass values that do not parse.
Bundle bundleWithBuild(const QString& build) {
    return Bundle(QJsonObject{{QStringLiteral("CFBundleVersion"), build}}, {});
}

class AppUpdateCheckTest : public ::testing::Test {
protected:
    // The check gets the addresses of the fixture's bundle and clock, so both must outlive it.
    // Another call overwrites that same bundle, so a test goes on with the newest check and leaves
    // the earlier one alone.
    std::unique_ptr<AppUpdateCheck> makeCheck(const QString& build = QStringLiteral("100")) {
        bundle = bundleWithBuild(build);
        return std::make_unique<AppUpdateCheck>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                                                nullptr, &bundle, &clock);
    }
    // Counts from the start of the test and is not reset by a new answer or a new check, so the
    // expected numbers add up.
    qsizetype versionRequests() const { return server.requests("GET", kVersionsPath).size(); }

    LocalHTTPServer server;
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC)};
    Bundle bundle;
};

TEST_F(AppUpdateCheckTest, AsksTheServiceForThisPlatformsVersionsWithoutCredentials) {
    server.on("GET", kVersionsPath, versions(90, 120));
    auto check = makeCheck();
    test::await(check->check(true));

    ASSERT_EQ(versionRequests(), 1);
    const auto request = server.requests().first();
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_TRUE(request.header("Authorization").isEmpty());
    EXPECT_TRUE(request.body.isEmpty());
    // Build 100 is behind the latest build 120 but above the minimum 90, so no update is required.
    EXPECT_EQ(check->need(), AppUpdateNeed::none);
    EXPECT_FALSE(check->checking());
}

TEST_F(AppUpdateCheckTest, VerdictFollowsTheMinimumBuild) {
    struct Case {
        const char* build;
        qint64 minBuild;
        AppUpdateNeed need;
    };
    // The minimum itself is enough: 100 against 101 is required, 100 against 100 is not. A leading
    // plus is read as a sign, so "+7" is 7 and falls below 8. "-5" is smaller than both 0 and -1
    // and still gets none, so the verdict is not a bare less-than.
    const Case cases[] = {
        {"100", 101, AppUpdateNeed::required}, {"100", 100, AppUpdateNeed::none},
        {"100", 0, AppUpdateNeed::none},       {"-5", 0, AppUpdateNeed::none},
        {"-5", -1, AppUpdateNeed::none},       {"+7", 8, AppUpdateNeed::required},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " against " + std::to_string(c.minBuild));
        // The latest build stays at 200, above every build in the table, so the minimum alone
        // makes the difference between cases.
        server.on("GET", kVersionsPath, versions(c.minBuild, 200));
        auto check = makeCheck(QString::fromLatin1(c.build));
        test::await(check->check(true));
        EXPECT_EQ(check->need(), c.need);
    }
}

TEST_F(AppUpdateCheckTest, BuildThatIsNoWholeNumberIsNeverChecked) {
    // Spaces are not trimmed, a lone sign is no number, and hexadecimal is refused. The last value
    // has twenty digits and exceeds the largest 64-bit integer, 9223372036854775807, so it must
    // fail and not wrap.
    for (const char* build : {"1.2.3", " 100", "100 ", "", "+", "-", "0x10", "99999999999999999999"}) {
        SCOPED_TRACE(build);
        auto check = makeCheck(QString::fromLatin1(build));
        EXPECT_FALSE(check->currentBuild());
        // Even a forced check ends without a request and leaves lastCheck empty.
        test::await(check->check(true));
        EXPECT_FALSE(check->lastCheck());
    }
    // Read after the loop, so one count covers all the builds above.
    EXPECT_EQ(versionRequests(), 0);
}

TEST_F(AppUpdateCheckTest, ChecksAtMostOnceAnHourUnlessForcedOrRequired) {
    server.on("GET", kVersionsPath, versions(50, 120));
    auto check = makeCheck();
    // Nothing has been checked yet, so an unforced check goes out.
    test::await(check->check(false));
    clock.advance(std::chrono::minutes(59));
    test::await(check->check(false));
    EXPECT_EQ(versionRequests(), 1);
    // Force overrides the hour: the clock still stands at minute 59.
    test::await(check->check(true));
    EXPECT_EQ(versionRequests(), 2);
    // Now 61 minutes after the forced check and 120 after the first, so the hour is over counted
    // from either.
    clock.advance(std::chrono::minutes(61));
    test::await(check->check(false));
    EXPECT_EQ(versionRequests(), 3);

    // Once required, every check asks again, and a lifted requirement ends at the next one.
    server.on("GET", kVersionsPath, versions(101, 120));
    // Forced, because the clock has not moved since the third request.
    test::await(check->check(true));
    EXPECT_EQ(check->need(), AppUpdateNeed::required);
    server.on("GET", kVersionsPath, versions(100, 120));
    // Unforced and with the clock still standing, so it goes out only because the verdict is
    // required. Build 100 is not below the new minimum 100, which lifts it.
    test::await(check->check(false));
    // Three requests from the hourly part and two from this one.
    EXPECT_EQ(versionRequests(), 5);
    EXPECT_EQ(check->need(), AppUpdateNeed::none);
}

TEST_F(AppUpdateCheckTest, FailedAnswersKeepTheVerdictAndCountForTheHour) {
    server.on("GET", kVersionsPath, versions(101, 120));
    auto check = makeCheck();
    // Attached before the first check, so it counts the step from none to required and would also
    // count any flicker during the failures.
    QSignalSpy changes(check.get(), &AppUpdateCheck::needChanged);
    test::await(check->check(true));
    ASSERT_EQ(check->need(), AppUpdateNeed::required);
    EXPECT_EQ(changes.size(), 1);

    // A server error, a missing latestBuild, numbers outside "data", a body that is not JSON, and
    // a minimum given as text. Where a minimum of 1 appears, accepting it would turn the verdict
    // for build 100 to none, so a half-read answer would show.
    const ScriptedResponse failures[] = {
        ScriptedResponse{500, {}, "{}"},
        ScriptedResponse::json(
            200, QJsonDocument(
                     QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("minBuild"), 1}}}})),
        ScriptedResponse::json(200, QJsonDocument(QJsonObject{{QStringLiteral("minBuild"), 1},
                                                              {QStringLiteral("latestBuild"), 2}})),
        ScriptedResponse{200, {}, "not json"},
        ScriptedResponse{200, {}, R"({"data":{"minBuild":"1","latestBuild":2}})"},
    };
    for (const ScriptedResponse& failure : failures) {
        server.on("GET", kVersionsPath, failure);
        test::await(check->check(true));
        EXPECT_EQ(check->need(), AppUpdateNeed::required);
        EXPECT_FALSE(check->checking());
    }
    EXPECT_EQ(changes.size(), 1);

    // A failed request still starts the hour.
    auto fresh = makeCheck();
    server.on("GET", kVersionsPath, ScriptedResponse{503, {}, {}});
    test::await(fresh->check(false));
    test::await(fresh->check(false));
    // The time recorded is that of the injected clock, although the answer was 503.
    EXPECT_EQ(fresh->lastCheck(), clock.now());
}

TEST_F(AppUpdateCheckTest, UnreachableServiceIsSilent) {
    quint16 closedPort = 0;
    {
        // The inner block destroys this server before the check runs, which leaves a port number
        // where nothing listens.
        LocalHTTPServer gone;
        closedPort = gone.port();
    }
    bundle = bundleWithBuild(QStringLiteral("100"));
    AppUpdateCheck check(QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort)), nullptr, &bundle,
                         &clock);
    // A refused connection must end the task normally: the error does not reach the caller, and
    // the verdict stays none.
    EXPECT_NO_THROW(test::await(check.check(true)));
    EXPECT_EQ(check.need(), AppUpdateNeed::none);
    EXPECT_FALSE(check.checking());
    // The failed attempt is still recorded as a check.
    EXPECT_TRUE(check.lastCheck());
}

TEST_F(AppUpdateCheckTest, CheckStartedWhileOneIsInFlightReturnsAtOnce) {
    ScriptedResponse slow = versions(101, 120);
    // Holds the first answer back long enough for the second check to start while the first is
    // waiting.
    slow.delay = std::chrono::milliseconds(200);
    server.on("GET", kVersionsPath, slow);
    auto check = makeCheck();
    // The work begins at the call, not at the await: checking() is already true on the next line.
    auto first = check->check(true);
    EXPECT_TRUE(check->checking());
    // Force does not start a second request here. The call returns while the first is still
    // running, so checking() stays true and the count below is 1.
    test::await(check->check(true));
    EXPECT_TRUE(check->checking());
    test::await(std::move(first));
    EXPECT_EQ(versionRequests(), 1);
    EXPECT_EQ(check->need(), AppUpdateNeed::required);
}

TEST(AppUpdateCheckSession, TheVersionRequestWaitsAMinuteOnTheSharedConnections) {
    // Made without a session, so the check sets up its own. No check is started and nothing is
    // sent; the cast is there to read the transport's settings.
    const AppUpdateCheck check(QUrl(QStringLiteral("https://api.corvane.example/v1")));
    const auto* transport = dynamic_cast<const platform::http::NetworkTransport*>(check.urlSession().get());
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->settings().timeout, std::chrono::seconds(60));
    EXPECT_EQ(transport->settings().additionalHeaderFields,
              CorvaneVPNAPI::defaultURLSession()->settings().additionalHeaderFields)
        << "the same User-Agent as every other request";
}

TEST(BundleUpdateEntries, DownloadAddressLiesBesideTheFeed) {
    struct Case {
        QJsonValue feed;
        std::optional<QString> download;
    };
    // The last path part must be exactly appcast.xml and is swapped for the archive's name in the
    // same directory. A longer name with that ending, a query, a relative address and a value that
    // is not text give no address.
    const Case cases[] = {
        {QStringLiteral("https://updates.example.com/linux/appcast.xml"),
         QStringLiteral("https://updates.example.com/linux/CorvaneVPN.tar.gz")},
        {QStringLiteral("https://updates.example.com/linux/beta-appcast.xml"), std::nullopt},
        {QStringLiteral("https://updates.example.com/linux/appcast.xml?x=1"), std::nullopt},
        {QStringLiteral("appcast.xml"), std::nullopt},
        {QJsonValue(3), std::nullopt},
        {QJsonValue(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed.toString().toStdString());
        // A null feed stands for a missing entry, so the key is left out instead of being stored
        // as null.
        QJsonObject info;
        if (!c.feed.isNull())
            info.insert(QStringLiteral("CorvaneVPNUpdateFeedURL"), c.feed);
        const auto url = updateDownloadURL(Bundle(info, {}));
        EXPECT_EQ(url ? std::optional<QString>(url->toString()) : std::nullopt, c.download);
    }
}

TEST(BundleUpdateEntries, EmptyOrMissingBetaFeedAndServerLabelReadAsAbsent) {
    const Bundle set(
        QJsonObject{{QStringLiteral("CorvaneVPNBetaFeedURL"), QStringLiteral("https://b/appcast.xml")},
                    {QStringLiteral("CorvaneVPNServerLabel"), QStringLiteral("staging")}},
        {});
    EXPECT_EQ(betaFeedURL(set), QStringLiteral("https://b/appcast.xml"));
    EXPECT_EQ(serverLabel(set), QStringLiteral("staging"));
    // One entry is empty text and the other a number; both read as absent, so callers need not
    // tell these apart from a missing key.
    const Bundle empty(QJsonObject{{QStringLiteral("CorvaneVPNBetaFeedURL"), QString()},
                                   {QStringLiteral("CorvaneVPNServerLabel"), 4}},
                       {});
    EXPECT_FALSE(betaFeedURL(empty));
    EXPECT_FALSE(serverLabel(empty));
    EXPECT_FALSE(betaFeedURL(Bundle()));
}

} // namespace
