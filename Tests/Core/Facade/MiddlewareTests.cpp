/*
 * Tests the problem, idempotency and auth middlewares together, as one chain in front of a real
 * local HTTP server. ChainFixture builds the session, the client and the chain. Its helpers send a
 * bare request under an operation identifier and hand back either the response or the error that
 * ended the call. The tests then look at the requests the server recorded and at a counter of
 * refreshes. Most tests sign in first, since an operation that needs a session fails unsent
 * without one.
 */
#include "FacadeTestSupport.h"

#include "Facade/Middlewares/AuthMiddleware.h"
#include "Facade/Middlewares/IdempotencyMiddleware.h"
#include "Facade/Middlewares/ProblemMiddleware.h"
#include "Facade/Session/SessionStore.h"
#include "HTTP/NetworkTransport.h"
#include "HTTP/RuntimeClient.h"
#include "Problems/APIProblem.h"

#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;
using corvane::test::LocalHTTPServer;
using corvane::test::RecordedRequest;
using corvane::test::ScriptedResponse;
namespace http = corvane::platform::http;

namespace {

// Well past the fixture's fixed clock of 1'800'000'000, so a token with this expiry never runs out
// by time. With such a token, a refresh in these tests comes from a 401.
const QDateTime kFarFuture = at(4'000'000'000);

struct Received {
    int status = 0;
    QByteArray body;
};

// Reads the body to its end before returning, so tests compare plain bytes. A response without a
// body leaves them empty.
QCoro::Task<Received> readReceived(http::Response response, std::optional<http::Body> body) {
    Received received{response.status, {}};
    if (body) {
        QCoro::Task<QByteArray> collecting = body->collect();
        received.body = co_await std::move(collecting);
    }
    co_return received;
}

// Stands in for the refresh call and counts its runs. The counter is taken by value, so the
// coroutine holds its own share of it for as long as it runs.
QCoro::Task<RefreshResult> grant(std::shared_ptr<int> count, QString access) {
    ++*count;
    co_return RefreshResult{{access, kFarFuture}, std::nullopt};
}

// The facade's chain over a real local server, with operations sent by identifier alone.
struct ChainFixture {
    // Members are initialized in the order they are declared. The client needs the server's
    // address and the session, and the session needs the secrets, so moving one above what it uses
    // would read an unbuilt object.
    LocalHTTPServer server;
    std::shared_ptr<FlakySecretStore> secrets = std::make_shared<FlakySecretStore>();
    std::shared_ptr<SessionStore> session =
        std::make_shared<SessionStore>(secrets, [] { return at(1'800'000'000); });
    std::shared_ptr<int> refreshes = std::make_shared<int>(0);
    // The order of the middlewares matters. Auth comes last, closest to the transport, so it sees
    // a 401 and can resend before the problem step turns it into an error. The idempotency step
    // comes before auth, so a resend repeats the key already set. The base URL ends in "/v1",
    // which is why calls say "/me" and the server's routes "/v1/me".
    http::RuntimeClient client{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                               std::make_shared<http::NetworkTransport>(),
                               {std::make_shared<ProblemMiddleware>(),
                                std::make_shared<IdempotencyMiddleware>(),
                                std::make_shared<AuthMiddleware>(session)}};

    ChainFixture() {
        // A local copy lets the lambda capture the shared counter itself and not the fixture's
        // this pointer.
        auto count = refreshes;
        session->setRefresher([count](QString) { return grant(count, QStringLiteral("access-2")); });
    }

    // Left out of the constructor so that a test can start signed out.
    void signIn() {
        corvane::test::await(
            session->store({QStringLiteral("access-1"), kFarFuture}, QStringLiteral("refresh-1")));
    }

    // Sends a request without a generated operation behind it. The int input is a dummy that the
    // serializer ignores; the request is built from the captured values. They are captured by copy
    // because the parameters are references, which may end before the serializer runs.
    QCoro::Task<Received> call(const QString& operationID, const QByteArray& method, const QString& path,
                               http::HeaderFields headers = {}) {
        http::Serializer<int> serializer = [method, path, headers](const int&) {
            return http::RequestAndBody{http::Request{method, {}, {}, path, headers}, std::nullopt};
        };
        return http::send<int, Received>(client, 0, operationID, serializer, &readReceived);
    }

    // What the call failed with, the runtime's wrapping taken off.
    template <typename E>
    E failure(const QString& operationID, const QByteArray& method, const QString& path) {
        try {
            await(call(operationID, method, path));
        } catch (const http::ClientError& error) {
            // Null when the cause is of another type. The match is returned as a copy, since the
            // error that owns it is gone after the catch block.
            if (const E* underlying = error.underlyingErrorAs<E>())
                return *underlying;
            // Throwing makes the test fail with the real cause in its message, where a made-up E
            // would only show a confusing mismatch.
            throw std::logic_error("the call failed with another error: " + std::string(error.what()));
        }
        throw std::logic_error("the call did not fail");
    }
};

ScriptedResponse ok() {
    return ScriptedResponse{200, {{"Content-Type", "application/json"}}, "{}", {}};
}

} // namespace

TEST(AuthMiddleware, SignsWithTheAccessTokenAndLeavesPublicOperationsUnsigned) {
    ChainFixture f;
    f.signIn();
    f.server.on("GET", QStringLiteral("/v1/me"), ok());
    f.server.on("GET", QStringLiteral("/v1/locations"), ok());

    // The caller's own header is in lower case, so this also checks that names are matched without
    // regard to case.
    EXPECT_EQ(await(f.call(QStringLiteral("getMe"), "GET", QStringLiteral("/me"),
                           {{QStringLiteral("authorization"), QStringLiteral("Bearer stale")}}))
                  .status,
              200);
    EXPECT_EQ(await(f.call(QStringLiteral("listLocations"), "GET", QStringLiteral("/locations"))).status,
              200);

    const auto requests = f.server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer access-1"); // replaced, not added
    // Counts headers to catch a duplicate. The signed request has one more than the unsigned one;
    // had the stale header stayed beside the new one, the difference would be 2.
    EXPECT_EQ(requests[0].headers.size() - requests[1].headers.size(), 1);
    EXPECT_TRUE(requests[1].header("Authorization").isEmpty());
}

// Even with a session at hand, a 401 to an operation that was sent unsigned says nothing about the
// token, so there is no refresh and no resend.
TEST(AuthMiddleware, APublicOperationsUnauthorizedIsAProblemAtOnce) {
    ChainFixture f;
    f.signIn();
    f.server.on("GET", QStringLiteral("/v1/locations"), ScriptedResponse::problem(401, "unauthorized"));

    EXPECT_EQ(
        f.failure<APIProblem>(QStringLiteral("listLocations"), "GET", QStringLiteral("/locations")).status,
        401);
    EXPECT_EQ(*f.refreshes, 0);
    EXPECT_EQ(f.server.requests().size(), 1);
}

// The caller sees only the 200. The first answer, a 401, is used up inside the chain and leads to
// one refresh and one resend with the new token.
TEST(AuthMiddleware, AnUnauthorizedAnswerGetsOneRefreshAndOneResend) {
    ChainFixture f;
    f.signIn();
    f.server.sequence("GET", QStringLiteral("/v1/me"),
                      {ScriptedResponse::problem(401, "unauthorized"), ok()});

    EXPECT_EQ(await(f.call(QStringLiteral("getMe"), "GET", QStringLiteral("/me"))).status, 200);

    EXPECT_EQ(*f.refreshes, 1);
    const auto requests = f.server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer access-2");
}

TEST(AuthMiddleware, ASecondUnauthorizedReachesTheCallerAsAProblem) {
    ChainFixture f;
    f.signIn();
    // Answers 401 each time, so a chain without a limit would go on refreshing. The counts below,
    // one refresh and two requests, show that it stops after the resend.
    f.server.on("GET", QStringLiteral("/v1/me"), ScriptedResponse::problem(401, "unauthorized"));

    const APIProblem problem = f.failure<APIProblem>(QStringLiteral("getMe"), "GET", QStringLiteral("/me"));

    EXPECT_EQ(problem.status, 401);
    EXPECT_EQ(*f.refreshes, 1);
    EXPECT_EQ(f.server.requests().size(), 2);
}

// The missing session is found before the transport is reached, so the server must have recorded
// nothing.
TEST(AuthMiddleware, WithoutASessionNothingIsSent) {
    ChainFixture f;
    f.server.on("GET", QStringLiteral("/v1/me"), ok());

    EXPECT_EQ(f.failure<SessionError>(QStringLiteral("getMe"), "GET", QStringLiteral("/me")),
              SessionError::signedOut());
    EXPECT_TRUE(f.server.requests().isEmpty());
}

TEST(AuthMiddleware, AFailedRefreshAfterUnauthorizedEndsTheCallWithItsFailure) {
    ChainFixture f;
    f.signIn();
    // Replaces the fixture's refresher. With no co_await or co_return in its body, this lambda is
    // an ordinary function, so it throws while being called and not through a task.
    f.session->setRefresher([](QString) -> QCoro::Task<RefreshResult> {
        throw APIProblem(QStringLiteral("internal_error"), QStringLiteral("Oops"), 500);
    });
    f.server.on("GET", QStringLiteral("/v1/me"), ScriptedResponse::problem(401, "unauthorized"));

    // The type tells the two failures apart: "internal_error" comes from the refresh, while the
    // server's 401 was "unauthorized".
    EXPECT_EQ(f.failure<APIProblem>(QStringLiteral("getMe"), "GET", QStringLiteral("/me")).type,
              QStringLiteral("internal_error"));
    EXPECT_EQ(f.server.requests().size(), 1);
}

TEST(AuthMiddleware, OptionallySignedOperationsAreSignedOnlyWithASession) {
    ChainFixture f;
    f.server.on("POST", QStringLiteral("/v1/auth/otp"), ScriptedResponse::problem(401, "unauthorized"));

    // Signed out: unsigned, and a 401 is not retried.
    EXPECT_EQ(f.failure<APIProblem>(QStringLiteral("requestOtp"), "POST", QStringLiteral("/auth/otp")).status,
              401);
    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_TRUE(f.server.requests()[0].header("Authorization").isEmpty());

    // Signed in: signed, and retried once after a refresh.
    f.signIn();
    // Takes the place of the lasting 401 set above, so the signed call gets one 401 and then a
    // success.
    f.server.sequence("POST", QStringLiteral("/v1/auth/otp"),
                      {ScriptedResponse::problem(401, "unauthorized"), ok()});
    EXPECT_EQ(await(f.call(QStringLiteral("requestOtp"), "POST", QStringLiteral("/auth/otp"))).status, 200);
    const auto requests = f.server.requests();
    // One unsigned request from the signed-out part, then the signed one and its resend.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(requests[2].header("Authorization"), "Bearer access-2");
}

// A stored refresh token that can't be renewed (no refresher to renew it with) is no session: a
// sign-in from the signed-out screens goes out unsigned instead of failing unsent.
TEST(AuthMiddleware, OptionallySignedOperationsOfASessionThatCantBeRenewedGoUnsigned) {
    ChainFixture f;
    // The expiry equals the fixture's clock, so the access token is already spent and only a
    // refresh could supply a usable one.
    corvane::test::await(
        f.session->store({QStringLiteral("access-1"), at(1'800'000'000)}, QStringLiteral("refresh-1")));
    // Clears the refresher that the fixture's constructor installed, which leaves the refresh
    // token with nothing to use it.
    f.session->setRefresher({});
    f.server.on("POST", QStringLiteral("/v1/auth/otp"), ok());

    EXPECT_EQ(await(f.call(QStringLiteral("requestOtp"), "POST", QStringLiteral("/auth/otp"))).status, 200);

    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_TRUE(f.server.requests()[0].header("Authorization").isEmpty());
    // A call that needs the session still fails unsent.
    EXPECT_EQ(f.failure<SessionError>(QStringLiteral("getMe"), "GET", QStringLiteral("/me")),
              SessionError::signedOut());
    EXPECT_EQ(f.server.requests().size(), 1);
}

// Whether a key is added depends on both method and operation. POST, PATCH, DELETE and PUT get one
// and GET does not, but logout, refreshSession and verifyMfa go without although they are POSTs.
TEST(IdempotencyMiddleware, UnsafeRequestsGetOneKeyUnlessTheirOperationGoesWithout) {
    struct Case {
        const char* operationID;
        QByteArray method;
        const char* path;
        bool keyed;
    };
    const QList<Case> cases{
        {"registerDevice", "POST", "/devices", true},
        {"updateDevice", "PATCH", "/devices/d", true},
        {"removeDevice", "DELETE", "/devices/d", true},
        {"registerPushInstallation", "PUT", "/push", true},
        {"getMe", "GET", "/me", false},
        {"logout", "POST", "/auth/logout", false},
        {"refreshSession", "POST", "/auth/refresh", false},
        {"verifyMfa", "POST", "/auth/mfa/verify", false},
    };
    // Upper-case hex in groups of 8, 4, 4, 4 and 12. The anchors also rule out braces around the
    // value.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    ChainFixture f;
    f.signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operationID);
        f.server.on(c.method, QStringLiteral("/v1") + QLatin1String(c.path), ok());
        await(f.call(QLatin1String(c.operationID), c.method, QLatin1String(c.path)));
        // The fixture is shared by all cases, so the request of this one is the last on record.
        const QByteArray key = f.server.requests().last().header("Idempotency-Key");
        EXPECT_EQ(!key.isEmpty(), c.keyed);
        if (c.keyed) {
            EXPECT_TRUE(uuid.match(QString::fromLatin1(key)).hasMatch()) << key.toStdString();
        }
    }
}

TEST(IdempotencyMiddleware, AKeyGivenByTheCallerIsKeptAndAResendCarriesTheSameKey) {
    ChainFixture f;
    f.signIn();
    // Two answers for three requests: the first call uses both, and the second call relies on the
    // success still being served after that.
    f.server.sequence("POST", QStringLiteral("/v1/devices"),
                      {ScriptedResponse::problem(401, "unauthorized"), ok()});
    await(f.call(QStringLiteral("registerDevice"), "POST", QStringLiteral("/devices")));
    await(f.call(QStringLiteral("registerDevice"), "POST", QStringLiteral("/devices"),
                 {{QStringLiteral("idempotency-key"), QStringLiteral("MINE")}}));

    const auto requests = f.server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_FALSE(requests[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(requests[0].header("Idempotency-Key"), requests[1].header("Idempotency-Key"));
    EXPECT_EQ(requests[2].header("Idempotency-Key"), "MINE");
    // Both requests carry one key, generated in one and given in the other, so equal counts show
    // that none was added beside "MINE".
    EXPECT_EQ(requests[2].headers.size(), requests[1].headers.size());
}

TEST(ProblemMiddleware, AFailedResponseBecomesItsProblemWithTheResponsesStatus) {
    ChainFixture f;
    f.signIn();
    // The body claims status 400 while the response is a 404, and the response's status must win.
    // Of the messages for a field only the first is kept, so ["taken","short"] becomes "taken".
    f.server.on("GET", QStringLiteral("/v1/me"),
                ScriptedResponse{404,
                                 {{"Content-Type", "application/json"}},
                                 R"({"type":"not_found","title":"No such thing","status":400,"detail":"d",)"
                                 R"("errors":{"email":["taken","short"]},"estimatedSeconds":30})",
                                 {}});

    const APIProblem problem = f.failure<APIProblem>(QStringLiteral("getMe"), "GET", QStringLiteral("/me"));

    EXPECT_EQ(problem,
              APIProblem(QStringLiteral("not_found"), QStringLiteral("No such thing"), 404,
                         QStringLiteral("d"), std::nullopt, QHash<QString, QString>{{"email", "taken"}}, 30));
}

// Without a usable problem in the body, the type is built from the status, as 502 gives
// "http_502", and the title is the standard phrase. The 400 case is valid JSON but lacks a title,
// so its type "x" is dropped as well. No phrase exists for 599, which leaves its title empty.
TEST(ProblemMiddleware, AnUnreadableBodyGivesAProblemOfTheStatusAlone) {
    struct Case {
        int status;
        QByteArray body;
        const char* title;
    };
    for (const Case& c :
         {Case{502, "<html>Bad gateway</html>", "Bad Gateway"}, Case{503, "", "Service Unavailable"},
          Case{400, R"({"type":"x","status":400})", "Bad Request"}, Case{402, "", "Payment Required"},
          Case{599, "{}", ""}}) {
        SCOPED_TRACE(c.status);
        ChainFixture f;
        f.signIn();
        f.server.on("GET", QStringLiteral("/v1/me"),
                    ScriptedResponse{c.status, {{"Content-Type", "text/html"}}, c.body, {}});

        EXPECT_EQ(f.failure<APIProblem>(QStringLiteral("getMe"), "GET", QStringLiteral("/me")),
                  APIProblem(QStringLiteral("http_%1").arg(c.status), QLatin1String(c.title), c.status));
    }
}

TEST(ProblemMiddleware, AProblemBodyOverOneMebibyteFailsAsTooLong) {
    ChainFixture f;
    f.signIn();
    // The filler alone is as long as the limit, so the 36 bytes of JSON around it push the body
    // over.
    QByteArray huge = R"({"type":"x","title":")" + QByteArray(ProblemMiddleware::maxProblemBytes, 'a') +
                      R"(","status":400})";
    f.server.on("GET", QStringLiteral("/v1/me"),
                ScriptedResponse{400, {{"Content-Type", "application/problem+json"}}, huge, {}});

    // The call fails with the limit error itself and doesn't fall back to a problem made from the
    // status, as it does for an unreadable body.
    EXPECT_EQ(
        f.failure<http::BodyTooLongError>(QStringLiteral("getMe"), "GET", QStringLiteral("/me")).limit(),
        ProblemMiddleware::maxProblemBytes);
}

TEST(ProblemMiddleware, SuccessfulAndRedirectedResponsesPassUnchanged) {
    // 399 is the last status below the error range, so it pins the boundary. The 302 must reach
    // the caller as it is and not be followed.
    for (int status : {200, 204, 302, 399}) {
        SCOPED_TRACE(status);
        ChainFixture f;
        f.signIn();
        // A 204 has no content by definition, so it is scripted with an empty body.
        f.server.on("GET", QStringLiteral("/v1/me"),
                    ScriptedResponse{status, {}, status == 204 ? "" : "body", {}});
        const Received received = await(f.call(QStringLiteral("getMe"), "GET", QStringLiteral("/me")));
        EXPECT_EQ(received.status, status);
    }
}
