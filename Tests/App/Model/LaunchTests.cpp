/*
 * Checks how the app model starts up, and what it watches once it runs: renewing the stored
 * session, choosing the first phase, rechecking the smart location, handling an extension that
 * keeps failing to start, and judging the Wi-Fi network. The fixtures script the server and
 * replace the platform's hooks, then call remakeModel() so that a new model is built on them; a
 * test that changes a hook or the driver has to remake the model again. Tests of the launch itself
 * go through startAndSettle(), while the others seed a state or call startSession() and await a
 * single check.
 */
#include "AccountService.h"

#include "TrustedNetworks/NetworkManagerPlatform.h"

#include "Network/FakePathMonitor.h"
#include "WiFi/AccessPointSecurity.h"

#include "AwaitTask.h"
#include "FakeNetworkManager.h"
#include "Probing/LatencyProbing.h"
#include "SmartLocation/SmartLocationModel.h"
#include "WaitUntil.h"

#include <QCoreApplication>

#include <QEventLoop>
#include <QTimer>

namespace corvane::test {
namespace {

// The network is a parameter, so it is copied into the coroutine's frame. The lambda in seeWiFi()
// only calls this function and is not a coroutine itself, so nothing here depends on how long the
// lambda lives.
QCoro::Task<std::optional<WiFiNetwork>> reading(std::optional<WiFiNetwork> network) {
    co_return network;
}

class Launch : public AccountTest {
protected:
    Launch() {
        api->installRefresher();
        server.on(
            "POST", QStringLiteral("/v1/auth/refresh"),
            ScriptedResponse::json(200, facadetest::sessionDocument("access-2", "refresh-2", clock.now())));
        // Replaced before remakeModel(), so that the model built there gets a fake monitor and
        // real network changes on the computer cannot reach a test.
        platform.makePathMonitor = [] { return std::make_unique<platform::FakePathMonitor>(); };
        remakeModel();
    }

    // Starts the model and waits until the launch has settled on a phase or an error.
    void startAndSettle() {
        QEventLoop settled;
        // Two signals are needed: a launch that succeeds or signs out changes the phase, while one
        // that fails stays in the launching phase and only sets the error.
        QObject::connect(model.get(), &AppModel::phaseChanged, &settled, &QEventLoop::quit);
        QObject::connect(model.get(), &AppModel::launchErrorChanged, &settled, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        bool late = false;
        // The deadline ends the same loop as the signals do, so `late` is what tells a launch that
        // hung from one that settled.
        QObject::connect(&deadline, &QTimer::timeout, &settled, [&] {
            late = true;
            settled.quit();
        });
        deadline.start(5000);
        model->start();
        settled.exec();
        ASSERT_FALSE(late) << "the launch did not settle";
    }

    void seeWiFi(std::optional<WiFiNetwork> network) {
        platform.currentWiFi = [network] { return reading(network); };
    }
};

TEST_F(Launch, AStoredSessionIsRenewedAndStartsOnce) {
    startAndSettle();

    EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
    EXPECT_EQ(model->user()->id, QStringLiteral("u-1"));
    EXPECT_EQ(model->deviceID(), registered);
    const platform::PathMonitor* monitor = model->pathMonitor();
    ASSERT_NE(monitor, nullptr);

    // A second start must do nothing: the monitor is still the same object, and the refresh was
    // requested once in all.
    model->start();
    EXPECT_EQ(model->pathMonitor(), monitor);
    EXPECT_EQ(count("POST", "/v1/auth/refresh"), 1);
}

TEST_F(Launch, WithoutAStoredSessionTheSignedOutScreensShowWithoutAnyRequest) {
    // Ends the stored session before the launch. The empty request log then shows that the model
    // chose its phase without asking the server.
    corvane::test::await(session->signOut());

    startAndSettle();

    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Launch, OnlyARefusedSessionSignsOutOtherFailuresOfferARetry) {
    struct Case {
        const char* path;
        int status;
        AppModel::Phase phase;
        bool error;
    };
    // A 401 signs out, whether it answers the refresh or the account request. With 403 or 500 the
    // session is kept, and the model stays on the launching phase with an error to retry from.
    const Case cases[] = {
        {"/v1/auth/refresh", 401, AppModel::Phase::signedOut, false},
        {"/v1/me", 401, AppModel::Phase::signedOut, false},
        {"/v1/me", 403, AppModel::Phase::launching, true},
        {"/v1/me", 500, AppModel::Phase::launching, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
        // An earlier case may have signed out or left a failing answer behind, so each one signs
        // in again and restores the good answers before it breaks one. For `/v1/me` with 403, the
        // refresh succeeds and only the account request is refused.
        signIn();
        answerAccount();
        server.on(
            "POST", QStringLiteral("/v1/auth/refresh"),
            ScriptedResponse::json(200, facadetest::sessionDocument("access-2", "refresh-2", clock.now())));
        // Making one side a std::string compares the characters; two plain `const char*` would
        // compare addresses.
        server.on(c.path == std::string("/v1/me") ? "GET" : "POST", QString::fromLatin1(c.path),
                  ScriptedResponse::problem(c.status, "refused"));
        remakeModel();

        startAndSettle();

        EXPECT_EQ(model->phase(), c.phase);
        EXPECT_EQ(model->launchError().has_value(), c.error);
        if (c.error) {
            EXPECT_EQ(*model->launchError(),
                      QStringLiteral("Couldn't reach CorvaneVPN. Check your connection and try again."));
        }
    }
}

TEST_F(Launch, AFailedLaunchCanBeRetried) {
    server.on("GET", QStringLiteral("/v1/me"), ScriptedResponse::problem(500, "internal"));
    startAndSettle();
    ASSERT_TRUE(model->launchError().has_value());

    // The good answer has to be back before the retry, and the spy in place before it too, so that
    // the change of phase is recorded.
    answerAccount();
    QSignalSpy phase(model.get(), &AppModel::phaseChanged);
    model->retryLaunch();
    ASSERT_TRUE(phase.wait(5000));

    EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
    EXPECT_EQ(model->launchError(), std::nullopt);
}

TEST_F(Launch, WithoutANetworkTheLaunchWaitsOnItsScreenWithTheRetryText) {
    // Nothing listens on port 1 of this computer: the refresh fails before any answer.
    api = std::make_shared<CorvaneVPNAPI>(QUrl(QStringLiteral("http://127.0.0.1:1/v1")), session);
    // The API object is new, so it needs a refresher of its own, and the model must be remade to
    // use it.
    api->installRefresher();
    remakeModel();

    startAndSettle();

    EXPECT_EQ(model->phase(), AppModel::Phase::launching);
    EXPECT_EQ(model->launchError(),
              QStringLiteral("Couldn't reach CorvaneVPN. Check your connection and try again."));
    EXPECT_TRUE(session->isSignedIn()) << "no network is no reason to sign out";
}

// Counts the probings asked of it; nothing answers.
class CountingProber final : public LatencyProbing {
public:
    QCoro::Task<ProbeResults> probe(QList<ProbeTarget>, std::optional<PhysicalNetwork>) override;
    int probes = 0;
};

QCoro::Task<ProbeResults> CountingProber::probe(QList<ProbeTarget>, std::optional<PhysicalNetwork>) {
    ++probes;
    co_return ProbeResults{};
}

TEST_F(Launch, TheSmartRecheckMeasuresNothingUnlessASmartConnectionIsUp) {
    auto prober = std::make_shared<CountingProber>();
    struct Case {
        const char* name;
        std::optional<ConnectTarget> target;
        ConnectionState state;
    };
    // Each case lacks one thing that a recheck needs: a smart target, an established connection,
    // or a known place to compare others with.
    const Case cases[] = {
        {"a location", at("gb-lon"), ConnectionState::connected(clock.now())},
        {"smart, connecting", ConnectTarget::smart(), ConnectionState::connecting()},
        {"smart, reconnecting", ConnectTarget::smart(), ConnectionState::reconnecting()},
        {"smart, connected without a place", ConnectTarget::smart(), ConnectionState::connected(clock.now())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remakeModel();
        // Each new model has to be given the prober again. The prober itself is shared, so its
        // count runs over all the cases and must still be zero at the end.
        model->smartLocation().setProber(prober);
        AppModel::Seed seed = registeredPaid();
        seed.target = c.target;
        seed.state = c.state;
        model->seed(seed);

        await(model->recheckSmartLocation());

        EXPECT_EQ(prober->probes, 0);
        EXPECT_EQ(model->smartLocation().fasterLocation(), std::nullopt);
    }
}

// A driver whose extension has failed to start more than once, recording the stops asked of it.
class FailingStartsDriver final : public SimulatedDriver {
public:
    using SimulatedDriver::SimulatedDriver;
    QCoro::Task<bool> startsKeepFailing() override;
    // Counts the call and then lets the simulated driver stop as usual, so the model sees an
    // ordinary stop.
    QCoro::Task<void> stop() override {
        ++stops;
        return SimulatedDriver::stop();
    }
    int stops = 0;
};

QCoro::Task<bool> FailingStartsDriver::startsKeepFailing() {
    co_return true;
}

// The failure of an active connection queues a stop of its own that nobody awaits, so each case
// starts once the last one's queue is quiet, and asks only that a stop ran before the check ended.
TEST_F(Launch, StartsThatKeepFailingStopTheTunnelAndFailOnlyAnActiveConnection) {
    // Two pointers to one object: `driver` is what remakeModel() builds on, and `failing` gives
    // access to the count of stops.
    auto failing = std::make_shared<FailingStartsDriver>(settings.get(), clock);
    driver = failing;
    struct Case {
        ConnectionState state;
        bool fails;
    };
    // The tunnel is stopped in all three cases, but a model that was disconnected stays so, as
    // there is no connection whose failure could be shown.
    const Case cases[] = {
        {ConnectionState::disconnected(), false},
        {ConnectionState::connecting(), true},
        {ConnectionState::connected(clock.now()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state.kind()));
        settleTunnelCommands();
        remakeModel();
        AppModel::Seed seed = registeredPaid();
        seed.state = c.state;
        model->seed(seed);
        // The driver outlives the models of the single cases, so its count keeps growing and is
        // compared with its value just before the check.
        const int stops = failing->stops;

        await(model->checkStartFailures());

        EXPECT_GT(failing->stops, stops) << "the check ended before the tunnel was stopped";
        EXPECT_EQ(model->tunnelStatus(), std::nullopt);
        if (c.fails) {
            const auto* failed = model->connectionState().as<ConnectionState::Failed>();
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->reason, FailureReason::tunnelStartFailed);
        } else {
            EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
        }
    }
}

// Starts with one trusted network: `Home`, secured, behind the router ending in 01. The tests vary
// one of these facts at a time. Auto-connect is off, so that a warning does not also start a
// connection.
class WiFiTrustCheck : public Launch {
protected:
    WiFiTrustCheck() {
        preferences->setAutoConnect(false);
        preferences->trust(WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:01"), true),
                           clock.now());
    }
};

TEST_F(WiFiTrustCheck, ATrustedNameBehindANewRouterIsAWarningThatCanBeTrusted) {
    // Same name and still secured, but the router's address ends in 02 instead of 01, which makes
    // the verdict an unfamiliar router.
    const WiFiNetwork imitation(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:02"), true);
    seeWiFi(imitation);
    remakeModel();
    await(model->startSession());

    await(model->checkWiFiTrust());
    EXPECT_EQ(model->suspectWiFi(), WiFiTrust::unfamiliarRouter(imitation));

    model->trustSuspectWiFi();
    EXPECT_EQ(model->suspectWiFi(), std::nullopt);
    // Checking again on the same network shows that the new router was remembered; an emptied
    // warning alone would come back here.
    await(model->checkWiFiTrust());
    EXPECT_EQ(model->suspectWiFi(), std::nullopt);
}

// An open network cannot be trusted: the warning stays, and says why.
TEST_F(WiFiTrustCheck, TrustingAnOpenNetworkIsRefusedAndTheWarningStays) {
    // The router is the trusted one, ending in 01, so the missing security is the only difference
    // and decides the verdict.
    const WiFiNetwork open(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:01"), false);
    seeWiFi(open);
    remakeModel();
    await(model->startSession());
    await(model->checkWiFiTrust());
    ASSERT_EQ(model->suspectWiFi(), WiFiTrust::lostSecurity(open));
    // Taken before the attempt, to show that a refused trust leaves the stored list as it was.
    const QList<TrustedNetwork> trusted = preferences->trustedNetworkList();

    model->trustSuspectWiFi();

    EXPECT_EQ(model->suspectWiFi(), WiFiTrust::lostSecurity(open));
    EXPECT_TRUE(model->trustRefusal().has_value());
    EXPECT_EQ(preferences->trustedNetworkList(), trusted);

    // Dismissing clears the warning and the reason for the refusal together, without trusting the
    // network.
    model->dismissSuspectWiFi();
    EXPECT_EQ(model->suspectWiFi(), std::nullopt);
    EXPECT_EQ(model->trustRefusal(), std::nullopt);
}

// The first path arrives while the launch still runs, when nothing can be judged yet; it is judged
// once the session has started.
TEST_F(WiFiTrustCheck, APathThatArrivedDuringTheLaunchIsJudgedWhenTheSessionHasStarted) {
    const WiFiNetwork imitation(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:02"), true);
    seeWiFi(imitation);
    // This monitor starts with one path to deliver, unlike the empty one of the base fixture. It
    // must be set before remakeModel(), or the model would be built with the old hook.
    platform.makePathMonitor = [] {
        return std::make_unique<platform::FakePathMonitor>(
            QList<platform::NetworkPath>{platform::NetworkPath{}});
    };
    remakeModel();

    startAndSettle();
    ASSERT_NE(model->phase(), AppModel::Phase::launching);

    // Settling on a phase does not mean that the check has finished, so the verdict is waited for.
    EXPECT_TRUE(waitUntil(model.get(), &AppModel::suspectWiFiChanged,
                          [&] { return model->suspectWiFi() == WiFiTrust::unfamiliarRouter(imitation); }));
}

TEST_F(WiFiTrustCheck, ANetworkJoinedOnNetworkManagerIsJudged) {
    namespace Security = platform::AccessPointSecurity;
    const quint32 wpa2 = Security::keyManagementPSK;
    // The fake runs on the session bus under its own service name, so the test neither needs nor
    // touches the computer's own NetworkManager.
    auto fake = FakeNetworkManager::start(
        FakeNetworkManager::onWiFi({"Home", "aa:bb:cc:dd:ee:01", Security::privacy, 0, wpa2}));
    ASSERT_TRUE(fake);
    useNetworkManager(platform, {QDBusConnection::sessionBus(), fake->service()});
    remakeModel();
    // The launch happens on the trusted router ending in 01. The warning can therefore come only
    // from the later join, which reaches the model over the bus.
    startAndSettle();

    fake->joinWiFi({"Home", "aa:bb:cc:dd:ee:02", Security::privacy, 0, wpa2});

    EXPECT_TRUE(waitUntil(model.get(), &AppModel::suspectWiFiChanged, [this] {
        return model->suspectWiFi() ==
               WiFiTrust::unfamiliarRouter(
                   WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:02"), true));
    }));
}

TEST_F(WiFiTrustCheck, NothingIsJudgedBeforeASessionStarts) {
    // This network would bring a warning in a running session, as in the tests above. Here
    // startSession() is never called, so the check must leave the warning empty.
    seeWiFi(WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:02"), true));
    remakeModel();

    await(model->checkWiFiTrust());

    EXPECT_EQ(model->suspectWiFi(), std::nullopt);
}

TEST_F(WiFiTrustCheck, ANewWarningConnectsByItselfOnlyWithAutoConnectWhenReady) {
    const WiFiNetwork imitation(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:02"), true);
    seeWiFi(imitation);
    struct Case {
        bool autoConnect;
        ConnectionState state;
        bool connects;
    };
    // Only the first case connects: the second has auto-connect off, and the third already has an
    // attempt under way that must not be started over.
    const Case cases[] = {
        {true, ConnectionState::disconnected(), true},
        {false, ConnectionState::disconnected(), false},
        {true, ConnectionState::connecting(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.autoConnect) + " " + std::to_string(int(c.state.kind())));
        // Overrides the fixture's setting for this case, before the model is remade.
        preferences->setAutoConnect(c.autoConnect);
        remakeModel();
        AppModel::Seed seed = registeredPaid();
        seed.target = at("de-fra");
        seed.state = c.state;
        model->seed(seed);
        // Created after seeding, so the changes made by the seed are not counted. A change of the
        // machine during the check then means that it began to connect.
        QSignalSpy machine(model.get(), &AppModel::machineChanged);

        await(model->checkWiFiTrust());

        EXPECT_EQ(model->suspectWiFi(), WiFiTrust::unfamiliarRouter(imitation));
        EXPECT_EQ(machine.count() > 0, c.connects);

        // The same verdict at the next change does nothing more.
        QSignalSpy warned(model.get(), &AppModel::suspectWiFiChanged);
        await(model->checkWiFiTrust());
        EXPECT_EQ(warned.count(), 0);
        // Ends the connection that the first and third cases have in progress before the next
        // model replaces this one.
        model->disconnect();
    }
}

// A path the monitor delivers once the session is up runs the Wi-Fi check; one delivered while
// the launch is still going leaves the warning alone.
TEST_F(WiFiTrustCheck, ADeliveredPathChangeJudgesTheWiFiOnceTheSessionIsUp) {
    const WiFiNetwork imitation(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:02"), true);
    seeWiFi(imitation);
    remakeModel();
    model->startPathMonitor();
    // The model hands out a pointer to const, but emitting a signal needs a non-const object. The
    // cast lets the test play the part of the monitor.
    auto* monitor = const_cast<platform::PathMonitor*>(model->pathMonitor());
    ASSERT_NE(monitor, nullptr);
    QSignalSpy trust(model.get(), &AppModel::suspectWiFiChanged);

    Q_EMIT monitor->pathUpdated(platform::NetworkPath{});
    // Runs what the path change may have queued, so that the empty warning checked next is not
    // just a check made too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->suspectWiFi(), std::nullopt) << "nothing is judged while launching";

    await(model->startSession());
    Q_EMIT monitor->pathUpdated(platform::NetworkPath{});
    // The signal may have come while the path was being emitted or may still be on its way. wait()
    // notices only signals sent after it begins, so the count is looked at first.
    ASSERT_TRUE(trust.count() > 0 || trust.wait(5000));
    EXPECT_EQ(model->suspectWiFi(), WiFiTrust::unfamiliarRouter(imitation));
}

} // namespace
} // namespace corvane::test
