/*
 * Checks the facade's location, dedicated IP and exit IP calls against scripted server answers.
 * Besides the parsed values, the tests read the recorded requests to see which calls carry a
 * bearer token or an idempotency key, and which path, method and body they use. They also cover
 * the session's part: the location list works signed out, and a token renewed during one call
 * serves the next.
 */
#include "CallBodies.h"
#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using LocationCalls = SignedInAccount;

// Four keys for a value of five fields. The one left out is the field the exit test expects as
// nullopt.
QJsonObject exitBody() {
    return {{"ip", "203.0.113.9"}, {"countryCode", "GB"}, {"locationCode", "gb-lon"}, {"protected", true}};
}

} // namespace

TEST_F(LocationCalls, LocationsAreListedWithoutABearerEvenWhenSignedOut) {
    // Awaited before the listing, so that no session is left whose token could be attached to the
    // request.
    corvane::test::await(a.session->signOut());
    a.server.on("GET", QStringLiteral("/v1/locations"),
                dataResponse(200, QJsonArray{locationBody(QStringLiteral("ng-lag")),
                                             locationBody(QStringLiteral("gb-lon"))}));

    const QList<Location> locations = await(a.api->listLocations());

    ASSERT_EQ(locations.size(), 2);
    // The answer's order is kept: "ng-lag" was first and "gb-lon" second.
    EXPECT_EQ(locations[1].code, QStringLiteral("gb-lon"));
    EXPECT_EQ(locations[0].capacity, Location::Capacity::onDemand);
    EXPECT_TRUE(onlyRequest(a, "GET", QStringLiteral("/v1/locations")).header("Authorization").isEmpty());
}

// An empty array is a valid answer and gives an empty list, neither an error nor a missing value.
TEST_F(LocationCalls, EmptyListsAreNoFailure) {
    a.server.on("GET", QStringLiteral("/v1/locations"), dataResponse(200, QJsonArray{}));
    a.server.on("GET", QStringLiteral("/v1/dedicated-ips"), dataResponse(200, QJsonArray{}));
    EXPECT_TRUE(await(a.api->listLocations()).isEmpty());
    EXPECT_TRUE(await(a.api->listDedicatedIps()).isEmpty());
}

TEST_F(LocationCalls, WarmingAndDedicatedIpCallsUseTheirPathsAndKeys) {
    // Warming is answered with 202 and a new lease with 201. The status is part of what the call
    // accepts, as the test of unexpected answers shows for warming with a 200.
    a.server.on("POST", QStringLiteral("/v1/locations/ng-lag/warm"),
                dataResponse(202, locationBody(QStringLiteral("ng-lag"))));
    a.server.on("POST", QStringLiteral("/v1/dedicated-ips"),
                dataResponse(201, dedicatedIpBody(QStringLiteral("ip-1"))));
    a.server.on("GET", QStringLiteral("/v1/dedicated-ips"),
                dataResponse(200, QJsonArray{dedicatedIpBody(QStringLiteral("ip-1")),
                                             dedicatedIpBody(QStringLiteral("ip-2"))}));
    a.server.on("GET", QStringLiteral("/v1/dedicated-ips/ip-2"),
                dataResponse(200, dedicatedIpBody(QStringLiteral("ip-2"))));
    a.server.on("POST", QStringLiteral("/v1/dedicated-ips/ip-2/shared-fallback"),
                dataResponse(200, dedicatedIpBody(QStringLiteral("ip-2"))));
    // Entering and leaving the shared fallback use one path and differ only in method, POST
    // against DELETE.
    a.server.on("DELETE", QStringLiteral("/v1/dedicated-ips/ip-2/shared-fallback"),
                dataResponse(200, dedicatedIpBody(QStringLiteral("ip-2"))));

    EXPECT_EQ(await(a.api->warmLocation(QStringLiteral("ng-lag"))).code, QStringLiteral("ng-lag"));
    EXPECT_EQ(await(a.api->leaseDedicatedIp(QStringLiteral("gb-lon"))).id, QStringLiteral("ip-1"));
    // Leased a second time with the same argument on purpose, so the two requests differ in their
    // keys and not in their bodies.
    EXPECT_EQ(await(a.api->leaseDedicatedIp(QStringLiteral("gb-lon"))).address,
              QStringLiteral("198.51.100.7"));
    EXPECT_EQ(await(a.api->listDedicatedIps()).size(), 2);
    EXPECT_EQ(await(a.api->getDedicatedIp(QStringLiteral("ip-2"))).id, QStringLiteral("ip-2"));
    EXPECT_EQ(await(a.api->useSharedFallback(QStringLiteral("ip-2"))).id, QStringLiteral("ip-2"));
    EXPECT_EQ(await(a.api->leaveSharedFallback(QStringLiteral("ip-2"))).id, QStringLiteral("ip-2"));

    // The location is named in the path alone, so the POST has no body.
    EXPECT_TRUE(onlyRequest(a, "POST", QStringLiteral("/v1/locations/ng-lag/warm")).body.isEmpty());
    const auto leases = a.server.requests("POST", QStringLiteral("/v1/dedicated-ips"));
    ASSERT_EQ(leases.size(), 2);
    EXPECT_EQ(leases[0].json().object(), QJsonObject({{"locationCode", "gb-lon"}}));
    EXPECT_FALSE(leases[0].header("Idempotency-Key").isEmpty());
    // The key belongs to the call and is not derived from its content. Two leases of "gb-lon" are
    // two separate wishes, and an equal key would make the second look like a repeat of the first.
    EXPECT_NE(leases[0].header("Idempotency-Key"), leases[1].header("Idempotency-Key"));
    // A DELETE carries a key as well, not only the POST calls.
    EXPECT_FALSE(onlyRequest(a, "DELETE", QStringLiteral("/v1/dedicated-ips/ip-2/shared-fallback"))
                     .header("Idempotency-Key")
                     .isEmpty());
}

TEST_F(LocationCalls, UnexpectedAnswersFailAsTheServiceGaveThem) {
    // The body is a valid location and only the status is off, 200 where 202 is expected. The call
    // must fail all the same, naming the case it wanted.
    a.server.on("POST", QStringLiteral("/v1/locations/ng-lag/warm"),
                dataResponse(200, locationBody(QStringLiteral("ng-lag"))));
    a.server.on("POST", QStringLiteral("/v1/dedicated-ips/ip-2/shared-fallback"),
                ScriptedResponse::problem(409, "conflict"));

    EXPECT_EQ(
        errorOf<api::UnexpectedResponseError>(a.api->warmLocation(QStringLiteral("ng-lag"))).expectedCase(),
        QStringLiteral("accepted"));
    // An error status takes the other route: it arrives as an APIProblem with its own status, not
    // as an unexpected response.
    EXPECT_EQ(errorOf<APIProblem>(a.api->useSharedFallback(QStringLiteral("ip-2"))).status, 409);
}

TEST_F(LocationCalls, TheExitCheckCarriesTheBearerButNoKeyAndSharesARefresh) {
    // Sets up the renewal that the 401 below sets off, with "access-2" as the new access token.
    a.answerRefresh(QStringLiteral("access-2"), std::nullopt);
    a.server.sequence("GET", QStringLiteral("/v1/ip"),
                      {ScriptedResponse::problem(401, "unauthorized"), dataResponse(200, exitBody())});
    a.server.on("GET", QStringLiteral("/v1/dedicated-ips"), dataResponse(200, QJsonArray{}));

    const ExitIP exit = await(a.api->getExitIp());
    // Runs after the exit check has finished, so it must pick up the renewed token from the
    // session and not start a renewal of its own.
    await(a.api->listDedicatedIps());

    EXPECT_EQ(exit, (ExitIP{QStringLiteral("203.0.113.9"), QStringLiteral("GB"), std::nullopt,
                            QStringLiteral("gb-lon"), true}));
    const auto checks = a.server.requests("GET", QStringLiteral("/v1/ip"));
    // Two requests for one call: the one answered with 401 and its resend.
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(checks[0].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(checks[1].header("Authorization"), "Bearer access-2");
    // A GET gets no idempotency key, and the resend after a refresh doesn't add one.
    EXPECT_TRUE(checks[1].header("Idempotency-Key").isEmpty());
    EXPECT_TRUE(checks[1].header("User-Agent").startsWith("CorvaneVPN/"));
    // One refresh covers both calls: the exit check caused it and the dedicated IP list reused its
    // token.
    EXPECT_EQ(a.refreshRequests().size(), 1);
    EXPECT_EQ(onlyRequest(a, "GET", QStringLiteral("/v1/dedicated-ips")).header("Authorization"),
              "Bearer access-2");
}

// A failed check throws with the server's status, so the caller can tell it from an answer that
// says the exit is unprotected.
TEST_F(LocationCalls, AFailedExitCheckReachesTheCaller) {
    a.server.on("GET", QStringLiteral("/v1/ip"), ScriptedResponse::problem(500, "internal"));
    EXPECT_EQ(errorOf<APIProblem>(a.api->getExitIp()).status, 500);
}
