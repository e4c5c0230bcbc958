/*
 * Checks how the model reloads its account data: which parts are fetched, what survives a failure,
 * which message is shown, and when a late reply is thrown away. Most tests begin with signedIn(),
 * change one or more server routes, await refresh() and compare the model with what it held
 * before. Tests about overlapping work keep a refresh suspended by holding or delaying a reply,
 * and wait until its request has arrived before they go on. The last ones cover the stored
 * configuration token and the location list, whose reloads depend on the test clock.
 */
#include "AccountService.h"

#include "../Billing/BillingService.h"
#include "Protection/ProtectionModel.h"

#include "HTTP/Transport.h"
#include "Models/DevicePlacement.h"

#include "AwaitTask.h"

namespace corvane::test {
namespace {

using platform::http::TransportError;

class AccountRefresh : public AccountTest {
protected:
    // A signed-in, registered computer whose account has loaded once.
    void signedIn() {
        // The owner has to match the u-1 that answerAccount() returns for /v1/me, so that the
        // stored device counts as this account's. Both secrets are written before startSession(),
        // which would otherwise find no registration.
        secrets->writeString(registered, Secret::deviceID);
        secrets->writeString(QStringLiteral("u-1"), Secret::deviceOwner);
        await(model->startSession());
    }
    // Replaces only the GET routes named. The others keep the answers from answerAccount(), and
    // calling that again undoes the failures.
    void fail(std::initializer_list<const char*> paths, int status = 500) {
        for (const char* path : paths)
            server.on("GET", QString::fromLatin1(path), ScriptedResponse::problem(status, "internal"));
    }
    // Waits until the server has seen one more request for the path than `before`.
    void waitForRequest(const char* path, qsizetype before) {
        // Any request to the server wakes the spy, so the loop counts again for this path. Without
        // this wait a test could reset the session before the refresh had sent anything.
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        while (server.requests("GET", QString::fromLatin1(path)).size() <= before)
            ASSERT_TRUE(received.wait(5000)) << path;
    }
};

TEST(RefreshFailureText, NamesOfflineUnreachableOrTheFailedParts) {
    const auto server = std::make_exception_ptr(std::runtime_error("500"));
    const auto offline =
        std::make_exception_ptr(TransportError(TransportError::Kind::notConnected, "no route"));
    const auto dropped =
        std::make_exception_ptr(TransportError(TransportError::Kind::connectionLost, "dropped"));
    const auto refused =
        std::make_exception_ptr(TransportError(TransportError::Kind::cannotConnect, "refused"));
    const auto timedOut = std::make_exception_ptr(TransportError(TransportError::Kind::timedOut, "slow"));
    struct Case {
        QStringList names;
        QList<std::exception_ptr> errors;
        QString text;
    };
    // One notConnected or connectionLost among the errors is enough for the offline text, even
    // beside a timeout. A refused or timed-out connection counts as an ordinary failure. Five
    // failed parts give the general "can't be reached" text, while four are still listed by name.
    // Two names are joined by "and" alone, and longer lists get commas as well.
    const Case cases[] = {
        {{"devices", "teams"}, {timedOut, offline}, "You're offline. Showing what was last loaded."},
        {{"devices", "locations", "teams", "security", "sessions"},
         {server, server, server, server, server},
         "CorvaneVPN can't be reached right now. Showing what was last loaded."},
        {{"devices", "locations", "teams", "plan"},
         {server, server, server, server},
         "Couldn't load your devices, locations, teams, and plan."},
        {{"teams", "sessions"}, {server, timedOut}, "Couldn't load your teams and sessions."},
        {{"security"}, {server}, "Couldn't load your security."},
        {{"devices"}, {dropped}, "You're offline. Showing what was last loaded."},
        {{"devices"}, {refused}, "Couldn't load your devices."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppModel::refreshFailureText(c.names, c.errors), c.text);
}

TEST_F(AccountRefresh, FailedPartsKeepTheirValuesAndAreNamedOnce) {
    signedIn();
    const DeviceList devices = model->devices();
    // The access and the subscription are both reported as "plan", so three failed requests give
    // only two names in the message.
    fail({"/v1/devices", "/v1/me/access", "/v1/subscription"});

    await(model->refresh());

    EXPECT_EQ(model->devices(), devices);
    EXPECT_TRUE(model->access().has_value());
    EXPECT_EQ(model->refreshError(), QStringLiteral("Couldn't load your devices and plan."));

    // With every route answering again, a complete refresh has to clear the earlier message too.
    answerAccount();
    await(model->refresh());
    EXPECT_EQ(model->refreshError(), std::nullopt);
}

// A paid plan whose access says nothing of the ad filter: the protection settings get the plans.
TEST_F(AccountRefresh, ThePlanListIsLoadedOnlyWhenTheAccessLeavesTheAdFilterOpen) {
    signedIn();
    server.on("GET", QStringLiteral("/v1/plans"),
              billingtest::dataResponse(200, QJsonArray{billingtest::planJson("plus", "More for you")}));
    await(model->refresh());
    EXPECT_TRUE(model->protection().plans().isEmpty()) << "the access names the ad filter";
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/v1/plans")).isEmpty());

    // QJsonObject values are copies, so the shortened data object has to be put back into the
    // document before it is served.
    QJsonObject access = facadetest::accessDocument().object();
    QJsonObject data = access.value("data").toObject();
    data.remove("adFilter");
    access.insert("data", data);
    server.on("GET", QStringLiteral("/v1/me/access"), ScriptedResponse::json(200, QJsonDocument(access)));
    await(model->refresh());
    ASSERT_EQ(model->protection().plans().size(), 1);
    EXPECT_EQ(server.requests("GET", QStringLiteral("/v1/plans")).size(), 1);

    // The access still lacks the ad filter here, but the plans are already held, so the request
    // count stays at 1.
    await(model->refresh());
    EXPECT_EQ(server.requests("GET", QStringLiteral("/v1/plans")).size(), 1) << "kept once loaded";
}

TEST_F(AccountRefresh, AnEndedSessionResetsInsteadOfComplaining) {
    signedIn();
    // A single 401 among otherwise good replies is enough to end the session. It must not be
    // reported as teams that failed to load.
    server.on("GET", QStringLiteral("/v1/teams"), ScriptedResponse::problem(401, "unauthorized"));

    await(model->refresh());

    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_EQ(model->refreshError(), std::nullopt);
    EXPECT_FALSE(model->refreshing());
    // The sign-in screen says why, until a session starts again.
    EXPECT_EQ(model->sessionEndReason(), FailureReason::signedOut);
    // Entering the ready phase clears the stored reason, so an old explanation can't show up at a
    // later sign-out.
    model->setPhase(AppModel::Phase::ready);
    EXPECT_EQ(model->sessionEndReason(), std::nullopt);
}

TEST_F(AccountRefresh, ARefreshThatOutlivesItsSessionAppliesNothing) {
    signedIn();
    // This first reset empties what signedIn() loaded. Anything found in the model at the end
    // could then only have come from the late refresh.
    await(model->resetSession());
    server.hold("GET", QStringLiteral("/v1/devices"));

    const qsizetype listed = count("GET", "/v1/devices");
    QCoro::Task<> refreshing = model->refresh();
    waitForRequest("/v1/devices", listed);
    // The session ends while the devices reply is held. The refresh then runs to its end after the
    // release, but none of its results may be stored, including those of requests that were not
    // held.
    await(model->resetSession());
    server.release("GET", QStringLiteral("/v1/devices"));
    await(std::move(refreshing));

    EXPECT_TRUE(model->devices().devices.isEmpty());
    EXPECT_TRUE(model->fetchedLocations().isEmpty());
    EXPECT_EQ(model->access(), std::nullopt);
    EXPECT_FALSE(model->refreshing());
}

// Two refreshes at once: the indicator goes off when the later of the two ends, not the first.
TEST_F(AccountRefresh, TheIndicatorStaysOnUntilTheLastRefreshEnds) {
    signedIn();
    // The first teams reply takes 300 ms and the second comes at once, so the refresh that started
    // first ends last.
    server.sequence(
        "GET", QStringLiteral("/v1/teams"),
        {ScriptedResponse{
             200, {{"Content-Type", "application/json"}}, R"({"data": []})", std::chrono::milliseconds(300)},
         data(200, QJsonArray{})});
    QSignalSpy changes(model.get(), &AppModel::refreshingChanged);

    const qsizetype listed = count("GET", "/v1/teams");
    QCoro::Task<> slow = model->refresh();
    // Makes sure that the slow refresh has taken the delayed reply before the second one asks. The
    // other way round, the two would swap roles.
    waitForRequest("/v1/teams", listed);
    await(model->refresh());
    EXPECT_TRUE(model->refreshing());
    await(std::move(slow));

    EXPECT_FALSE(model->refreshing());
    // One change to on and one to off. The second refresh neither starts nor ends the indicator,
    // as the first spans it.
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(AccountRefresh, ARefusedRegistrationIsTriedAgainByTheNextRefresh) {
    // signedIn() is left out on purpose of the case: with no stored device, the session start has
    // to register one, and the 500 leaves it without an ID.
    server.on("POST", QStringLiteral("/v1/devices"), ScriptedResponse::problem(500, "internal"));
    await(model->startSession());
    ASSERT_EQ(model->deviceID(), std::nullopt);

    answerAccount();
    await(model->refresh());

    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_EQ(secrets->readString(Secret::deviceID), registered);
}

TEST_F(AccountRefresh, TheConfigurationTokenIsRenewedWithinAWeekOfItsEnd) {
    signedIn();
    struct Case {
        qint64 daysLeft;
        bool force;
        bool renewed;
    };
    // Six days left is inside the week and renews, eight is outside and doesn't, and force renews
    // whatever time is left.
    const Case cases[] = {{6, false, true}, {8, false, false}, {8, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysLeft);
        // The token goes straight into the secret store, where refreshConfigToken() looks for it.
        // Its end is counted from the test clock, so the result doesn't depend on the real date.
        const DeviceConfigToken old{QStringLiteral("old"), clock.now().addDays(c.daysLeft)};
        secrets->write(old.jsonData(), Secret::deviceConfigToken);

        await(model->refreshConfigToken(c.force));

        const DeviceConfigToken stored =
            DeviceConfigToken::fromJsonData(secrets->read(Secret::deviceConfigToken).value_or(""));
        EXPECT_EQ(stored.token, c.renewed ? QStringLiteral("cfg-token") : QStringLiteral("old"));
    }
}

TEST_F(AccountRefresh, ATokenThatFailsToRenewKeepsTheOldOne) {
    signedIn();
    // One day left makes the renewal due, so the old token survives because the request failed and
    // not because none was tried. The comparison covers its end date as well as its text.
    const DeviceConfigToken old{QStringLiteral("old"), clock.now().addDays(1)};
    secrets->write(old.jsonData(), Secret::deviceConfigToken);
    server.on("POST", QStringLiteral("/v1/devices/d-new/config-token"),
              ScriptedResponse::problem(500, "internal"));

    await(model->refreshConfigToken(false));

    EXPECT_EQ(DeviceConfigToken::fromJsonData(*secrets->read(Secret::deviceConfigToken)), old);
}

TEST_F(AccountRefresh, LocationsReloadOnActivationAtMostEveryThirtySeconds) {
    signedIn();
    const qsizetype before = count("GET", "/v1/locations");

    // 29 seconds after the load is too early, while exactly 30 is enough, so the limit itself
    // counts as stale.
    clock.advance(std::chrono::seconds(29));
    await(model->reloadLocationsIfStale());
    EXPECT_EQ(count("GET", "/v1/locations"), before);

    clock.advance(std::chrono::seconds(1));
    await(model->reloadLocationsIfStale());
    EXPECT_EQ(count("GET", "/v1/locations"), before + 1);
}

} // namespace
} // namespace corvane::test
