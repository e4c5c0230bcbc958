/*
 * Exercises the CorvaneVPNAPI facade against HTTP servers running on the local machine. An Account
 * supplies a server, a session and a facade joined to both; a test scripts the answers, signs in,
 * then runs a call through await for its value or errorOf for its failure. Afterwards it reads the
 * requests the server recorded, which show the path, token and headers used. Signing in and out
 * changes the session that facades share, so the order of steps within a test matters.
 */
#include "FacadeAccount.h"

#include "Bundle/Bundle.h"
#include "Facade/Session/SessionStore.h"
#include "HTTP/NetworkTransport.h"
#include "HTTP/Transport.h"
#include "Models/DevicePlacement.h"
#include "Problems/APIProblem.h"

#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

// Puts a main bundle in place for one test and the earlier one back after it.
struct ScopedMainBundle {
    // Initialised before the constructor body runs, so it holds the earlier bundle and not the one
    // about to be set. It is held by value, so replacing the main bundle leaves it intact.
    platform::Bundle previous = platform::Bundle::main();
    explicit ScopedMainBundle(const QJsonObject& info) {
        platform::Bundle::setMain(platform::Bundle(info, {}));
    }
    // Runs on leaving the scope, also when a failed ASSERT returns early, so a later test doesn't
    // inherit this version.
    ~ScopedMainBundle() { platform::Bundle::setMain(previous); }
};

} // namespace

TEST(CorvaneVPNAPI, KeepsTheFirstSixtyCharactersOfTheDeviceName) {
    // Three emoji held together by two zero-width joiners: five code points and eight UTF-16
    // units, yet one character to a reader.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
    struct Case {
        std::optional<QString> given;
        std::optional<QString> kept;
    };
    const QString sixty(60, QLatin1Char('a'));
    // The limit counts what a reader sees as characters, not QString units. 59 letters plus the
    // family make 60 characters but 67 units, and all are kept; cutting at 60 units would split
    // the emoji. The accented e is two units, so that name keeps 61. No name stays no name, which
    // differs from an empty one.
    for (const Case& c : {Case{std::nullopt, std::nullopt}, Case{QString(), QString()},
                          Case{QStringLiteral("Ada's computer"), QStringLiteral("Ada's computer")},
                          Case{sixty + QLatin1Char('b'), sixty}, Case{sixty, sixty},
                          Case{QString(59, QLatin1Char('a')) + family + QStringLiteral("xyz"),
                               QString(59, QLatin1Char('a')) + family},
                          Case{QString(59, QLatin1Char('a')) + QStringLiteral("e\u0301") + QLatin1Char('z'),
                               QString(59, QLatin1Char('a')) + QStringLiteral("e\u0301")}}) {
        SCOPED_TRACE(c.given.value_or(QStringLiteral("<none>")).toStdString());
        Account f{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
        const CorvaneVPNAPI api(f.baseURL, f.session, c.given);
        EXPECT_EQ(api.deviceName(), c.kept);
    }
}

TEST(CorvaneVPNAPI, TheUserAgentNamesTheVersionAndTheSystem) {
    // Requires three plain numbers right before the closing bracket, so a system release with a
    // suffix after its third number would not match.
    const QRegularExpression system(QStringLiteral(" \\(Linux \\d+\\.\\d+\\.\\d+\\)$"));
    {
        ScopedMainBundle bundle({{"CFBundleShortVersionString", "2.3.1"}});
        EXPECT_TRUE(CorvaneVPNAPI::userAgent().startsWith(QStringLiteral("CorvaneVPN/2.3.1 (Linux ")));
        EXPECT_TRUE(system.match(CorvaneVPNAPI::userAgent()).hasMatch())
            << CorvaneVPNAPI::userAgent().toStdString();
    }
    // A missing version and one that is a number instead of a string both give "0", so the header
    // keeps its shape.
    for (const QJsonObject& info : {QJsonObject(), QJsonObject{{"CFBundleShortVersionString", 2}}}) {
        ScopedMainBundle bundle(info);
        EXPECT_TRUE(CorvaneVPNAPI::userAgent().startsWith(QStringLiteral("CorvaneVPN/0 (Linux ")));
    }
}

TEST(CorvaneVPNAPI, ItsURLSessionWaitsTwentySecondsAndNamesTheClient) {
    const auto session = CorvaneVPNAPI::makeURLSession();
    EXPECT_EQ(session->settings().timeout, std::chrono::seconds(20));
    EXPECT_EQ(session->settings().additionalHeaderFields.value(QStringLiteral("user-agent")),
              CorvaneVPNAPI::userAgent());
    // The default session is one shared instance, whereas makeURLSession builds a new one at each
    // call, as the next check shows.
    EXPECT_EQ(CorvaneVPNAPI::defaultURLSession(), CorvaneVPNAPI::defaultURLSession());
    EXPECT_NE(CorvaneVPNAPI::makeURLSession(), session);
}

TEST(CorvaneVPNAPI, TheLastFacadeInstalledOverAStoreRefreshesItsTokens) {
    Account f{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
    LocalHTTPServer otherServer;
    // Shares f.session with f.api but talks to the other server. A session uses one refresher, so
    // installing this one decides where refreshes go, even for calls made through f.api.
    const CorvaneVPNAPI second(QUrl(otherServer.baseUrl().toString() + QStringLiteral("/v1")), f.session);
    second.installRefresher();
    otherServer.on(
        "POST", QStringLiteral("/v1/auth/refresh"),
        ScriptedResponse::json(200, sessionDocument(QStringLiteral("access-2"), std::nullopt, kNow)));
    f.server.on("GET", QStringLiteral("/v1/me"),
                ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", userJson()}})));
    // The access token has a lifetime of 0 seconds, which forces a refresh before the next call
    // can be signed.
    f.signIn(QStringLiteral("refresh-1"), 0);

    EXPECT_EQ(await(myEmail(*f.api)), QStringLiteral("ada@example.com"));

    // The other server sees the refresh and nothing else. The call itself still goes to f.server,
    // signed with the token the other one issued.
    EXPECT_EQ(otherServer.requests().size(), 1);
    EXPECT_TRUE(f.server.requests("POST", QStringLiteral("/v1/auth/refresh")).isEmpty());
    EXPECT_EQ(f.server.requests().last().header("Authorization"), "Bearer access-2");
}

TEST(CorvaneVPNAPI, RefreshingReadsTheNewSessionAndPassesProblemsOn) {
    Account f{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
    // The answers are used up in order, one for each of the three refreshes below, so moving or
    // adding a call shifts what the later ones receive.
    f.server.sequence("POST", QStringLiteral("/v1/auth/refresh"),
                      {ScriptedResponse::json(
                           200, sessionDocument(QStringLiteral("access-2"), QStringLiteral("r-2"), kNow)),
                       ScriptedResponse::problem(500, "internal_error"), ScriptedResponse{204, {}, {}, {}}});

    const RefreshResult result = await(refreshSession(facadeClient(*f.api), QStringLiteral("r-1")));
    // The document is built from kNow, and the expiry comes out 3600 seconds after it.
    EXPECT_EQ(result.accessToken, (AccessToken{QStringLiteral("access-2"), kNow.addSecs(3600)}));
    EXPECT_EQ(result.refreshToken, QStringLiteral("r-2"));

    EXPECT_EQ(errorOf<APIProblem>(refreshSession(facadeClient(*f.api), QStringLiteral("r-1"))).status, 500);
    EXPECT_EQ(
        errorOf<api::UnexpectedResponseError>(refreshSession(facadeClient(*f.api), QStringLiteral("r-1")))
            .expectedCase(),
        QStringLiteral("ok"));
}

TEST(CorvaneVPNAPI, TheCallPatternHandsOverTheServicesFailuresUnwrapped) {
    Account f{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
    // An hour of lifetime keeps refreshing out of the picture, so the failures below belong to the
    // calls themselves.
    f.signIn(QStringLiteral("refresh-1"), 3600);
    // A documented problem status: the problem, never an unexpected-status error.
    f.server.on("GET", QStringLiteral("/v1/devices"), ScriptedResponse{404, {}, "not json", {}});
    // The body cannot be read as a problem, so one is made up from the status: 404 gives the type
    // http_404 and the standard reason phrase as its title.
    EXPECT_EQ(errorOf<APIProblem>(listDevices(*f.api)),
              APIProblem(QStringLiteral("http_404"), QStringLiteral("Not Found"), 404));

    // Another success than the expected one names the expected case.
    f.server.on("POST", QStringLiteral("/v1/devices"),
                ScriptedResponse::json(200, deviceDocument(QStringLiteral("d"), QStringLiteral("n"))));
    EXPECT_EQ(
        errorOf<api::UnexpectedResponseError>(registerDevice(*f.api, QStringLiteral("n"))).expectedCase(),
        QStringLiteral("created"));
    f.server.on("GET", QStringLiteral("/v1/me"), ScriptedResponse{204, {}, {}, {}});
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(myEmail(*f.api)).expectedCase(), QStringLiteral("ok"));

    // Nobody answering: the transport's own failure.
    const CorvaneVPNAPI unreachable(QUrl(QStringLiteral("http://127.0.0.1:1/v1")), f.session);
    unreachable.installRefresher();
    // The session still has a valid token, so the failure comes from connecting and not from
    // signing the request.
    EXPECT_EQ(errorOf<platform::http::TransportError>(myEmail(unreachable)).kind(),
              platform::http::TransportError::Kind::cannotConnect);

    // No session: the session's own error.
    corvane::test::await(f.session->signOut());
    EXPECT_EQ(errorOf<SessionError>(myEmail(*f.api)), SessionError::signedOut());
}

TEST(CorvaneVPNAPI, AFacadeOfADeviceConfigurationTokenSignsWithItUntilItExpires) {
    LocalHTTPServer server;
    server.on("GET", QStringLiteral("/v1/me"),
              ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", userJson()}})));
    const QUrl baseURL(server.baseUrl().toString() + QStringLiteral("/v1"));
    // The real clock, because the factory below is given no other time to measure expiry against.
    const QDateTime now = QDateTime::currentDateTimeUtc();

    const CorvaneVPNAPI api =
        CorvaneVPNAPI::withDeviceConfigToken({QStringLiteral("config-token"), now.addDays(30)}, baseURL);
    EXPECT_EQ(await(myEmail(api)), QStringLiteral("ada@example.com"));
    EXPECT_EQ(server.requests().last().header("Authorization"), "Bearer config-token");
    EXPECT_FALSE(api.deviceName());

    const CorvaneVPNAPI expiring =
        CorvaneVPNAPI::withDeviceConfigToken({QStringLiteral("config-token"), now.addSecs(60)}, baseURL);
    // A token with 60 seconds left already counts as expired. Nothing can renew it, so the call
    // ends as signed out.
    EXPECT_EQ(errorOf<SessionError>(myEmail(expiring)), SessionError::signedOut());
    // Still the one request from the first facade: the expiring token was refused before anything
    // was sent.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(CorvaneVPNAPI, SimulatedUsageIsPostedOutsideTheClientAndAnyAnswerCompletesIt) {
    Account f{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
    f.signIn(QStringLiteral("refresh-1"), 3600);
    f.server.on("POST", QStringLiteral("/v1/dev/simulated-usage"),
                ScriptedResponse::problem(500, "internal_error"));

    // The total is 2^53 + 1, the first whole number a double cannot hold; passing through one
    // would turn the final 3 into a 2. The await also shows that the scripted 500 is not raised as
    // an error.
    await(
        f.api->reportSimulatedUsage(QStringLiteral("d-1"), QStringLiteral("c-1"), 9'007'199'254'740'993ULL));

    ASSERT_EQ(f.server.requests().size(), 1);
    const auto sent = f.server.requests().first();
    EXPECT_EQ(sent.path, QStringLiteral("/v1/dev/simulated-usage"));
    EXPECT_EQ(sent.header("Authorization"), "Bearer access-1");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_TRUE(sent.header("Idempotency-Key").isEmpty());
    EXPECT_FALSE(sent.header("User-Agent").startsWith("CorvaneVPN/"));
    // Looks at the raw text, so the number handling of a JSON parser cannot hide a rounded value.
    EXPECT_TRUE(sent.body.contains("\"totalBytes\":9007199254740993")) << sent.body.toStdString(); // exact
    EXPECT_EQ(sent.json().object().value(QStringLiteral("deviceId")), "d-1");
    EXPECT_EQ(sent.json().object().value(QStringLiteral("connectionId")), "c-1");

    corvane::test::await(f.session->signOut());
    // Any answer completes the report, but a missing session still fails it, and no request goes
    // out.
    EXPECT_EQ(errorOf<SessionError>(f.api->reportSimulatedUsage(QStringLiteral("d"), QStringLiteral("c"), 1)),
              SessionError::signedOut());
    EXPECT_EQ(f.server.requests().size(), 1);
}
