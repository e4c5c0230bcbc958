/*
 * Checks how the app model carries out the connect and disconnect requests of a widget: which it
 * refuses, which move the tunnel, and what a caller that waits is told. Most tests seed the model,
 * call perform() and compare the error it threw, or none, with the state left behind. perform()
 * does not return before the request has ended, so a test that must act in the meantime launches
 * record() in the background and reads the Outcome it shares with it. Such a test then moves the
 * manual clock itself, since a pending request makes no progress towards its deadline otherwise.
 */
#include "TunnelModelFixture.h"

#include "AwaitTask.h"

#include "Requests/ConnectionRequestError.h"

#include "Tasks/Launch.h"

#include "WidgetRequest.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class ConnectionRequests : public TunnelModelTest {
protected:
    // Runs the request to its end; the error it threw, or none.
    std::optional<ConnectionRequestError> perform(const WidgetRequest& request, bool wait = false,
                                                  std::chrono::milliseconds timeout = 10s) {
        // Only a ConnectionRequestError becomes a return value. Another exception leaves this
        // helper and fails the test, so an unexpected failure cannot pass for a refusal.
        try {
            await(model->perform(request, wait, timeout));
        } catch (const ConnectionRequestError& error) {
            return error;
        }
        return std::nullopt;
    }
};

// One fixed instant, so that the connected state a test seeds and the one it expects are built
// from the same value.
const QDateTime since(QDate(2026, 5, 1), QTime(7, 30), Qt::UTC);

// Shared by a test and the coroutine it launched. `error` is final once `done` is true; before
// that, an empty `error` says nothing about success.
struct Outcome {
    bool done = false;
    std::optional<ConnectionRequestError> error;
};

// Runs a request in the background and notes how it ended.
QCoro::Task<> record(QCoro::Task<> request, std::shared_ptr<Outcome> outcome) {
    // Both parameters are taken by value, so the coroutine's frame keeps the request and the
    // outcome alive while it is suspended, even if a failed assertion has already ended the test.
    try {
        co_await std::move(request);
    } catch (const ConnectionRequestError& error) {
        outcome->error = error;
    }
    // Set last, so whoever sees it may read the error. An exception of another type skips this
    // line, and the test's wait for `done` then fails.
    outcome->done = true;
}

TEST_F(ConnectionRequests, ASignedOutModelRefusesEveryRequest) {
    // Seeded as connected, so that the refused disconnect has a connection it could have ended;
    // the unchanged state shows that it did not.
    seedAt(at("de-fra"), ConnectionState::connected(since));
    model->setPhase(AppModel::Phase::signedOut);
    EXPECT_EQ(perform(WidgetRequest::disconnect()), ConnectionRequestError::notSignedIn());
    EXPECT_EQ(model->connectionState(), ConnectionState::connected(since));
    EXPECT_EQ(perform(WidgetRequest::connect()), ConnectionRequestError::notSignedIn());
    EXPECT_EQ(ConnectionRequestError::notSignedIn().errorDescription(),
              QStringLiteral("Open CorvaneVPN and sign in first."));
}

TEST_F(ConnectionRequests, ALaunchingModelIsWaitedForUntilTheDeadline) {
    seedAt(at("de-fra"));
    model->setPhase(AppModel::Phase::launching);
    // With a timeout of zero the deadline has already come, so the request ends as not signed in
    // without the clock being moved.
    EXPECT_EQ(perform(WidgetRequest::connect(), false, 0ms), ConnectionRequestError::notSignedIn());

    const auto outcome = std::make_shared<Outcome>();
    launch(record(model->perform(WidgetRequest::connect(), false, 10s), outcome));
    // 200 ms pass before the phase changes and 100 ms after it, 300 ms of the 10 s allowed. The
    // second advance lets a sleeping request wake and find the model ready.
    clock.advance(200ms);
    model->setPhase(AppModel::Phase::ready);
    clock.advance(100ms);
    ASSERT_TRUE(eventually([&] { return model->connectionState() == ConnectionState::connecting(); }));
    ASSERT_TRUE(eventually([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->error);
    // The request did not ask to wait, so it ended with the model still connecting; this ends that
    // attempt before the fixture is torn down.
    model->disconnect();
}

// The wall clock of a computer can jump (set by hand, or by the network's time) while a request
// waits; its wait is counted on the timers.
class WallJumpingClock final : public Clock {
public:
    explicit WallJumpingClock(ManualClock& timers) : m_timers(timers) {}
    // The offset touches only the time of day. Timers come straight from the manual clock, so
    // changing the offset neither fires nor delays one.
    QDateTime now() const override { return m_timers.now().addSecs(offsetSeconds); }
    std::unique_ptr<ClockTimer> makeTimer() override { return m_timers.makeTimer(); }
    qint64 offsetSeconds = 0;

private:
    // Borrowed, so the manual clock must outlive this object.
    ManualClock& m_timers;
};

TEST_F(ConnectionRequests, AWallClockSetBackDoesNotStretchTheWait) {
    WallJumpingClock wall(clock);
    model = std::make_unique<AppModel>(api, secrets, driver, preferences.get(), platform, wall);
    model->setPhase(AppModel::Phase::launching);
    const auto outcome = std::make_shared<Outcome>();
    launch(record(model->perform(WidgetRequest::connect(), false, 1s), outcome));
    // The timers move in small steps, each woken sleeper starting its next timer in between.
    const auto advance = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            clock.advance(100ms);
            QCoreApplication::processEvents();
        }
    };
    // Five steps make 500 ms, and the six after the jump make 600 ms more: 1100 ms on the timers,
    // past the 1 s timeout. A deadline kept as a time of day would by then still be almost an hour
    // away.
    advance(5);
    wall.offsetSeconds = -3600;
    advance(6);
    ASSERT_TRUE(eventually([&] { return outcome->done; })) << "still waiting for an hour";
    EXPECT_EQ(outcome->error, ConnectionRequestError::notSignedIn());
    // The model was built on `wall`, a local of this test, so it has to go before `wall` does and
    // cannot be left to the fixture.
    model.reset();
}

TEST_F(ConnectionRequests, ADisconnectRequestDisconnectsWhateverTheState) {
    seedAt(at("de-fra"));
    EXPECT_FALSE(perform(WidgetRequest::disconnect()));
    // The stop is a queued command, so the driver's calls are read only after the queue has been
    // drained.
    drainCommands();
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("stop")});
    seedAt(at("de-fra"), ConnectionState::connected(since));
    EXPECT_FALSE(perform(WidgetRequest::disconnect()));
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
}

TEST_F(ConnectionRequests, APlaceThatCannotBeUsedIsUnknown) {
    AppModel::Seed seed = registeredPaid();
    // Puts jp-tyo among the known locations but without capacity, so its refusal comes from its
    // state, while zz-none is refused for not being in the list.
    seed.locations.append(place("jp-tyo", false, Location::Capacity::unavailable));
    seed.target = at("de-fra");
    model->seed(seed);
    for (const char* id :
         {"location:zz-none", "location:jp-tyo", "dedicated:ip-1", "smart:more", "nonsense"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(perform(WidgetRequest::connect(QString::fromLatin1(id))),
                  ConnectionRequestError::unknownPlace());
    }
    // None of the refused requests may have replaced the target or begun an attempt.
    EXPECT_EQ(model->target(), at("de-fra"));
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());

    // A free account asking for a paid place is told the place is unknown, not that it is paid.
    model->setAccess(freeAccess());
    EXPECT_EQ(perform(WidgetRequest::connect(QStringLiteral("location:de-fra"))),
              ConnectionRequestError::unknownPlace());
}

TEST_F(ConnectionRequests, ARequestForAnotherPlaceWhileConnectedMovesTheTunnelOnce) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    // Read before the request: exactly one more afterwards rules out both a tunnel that was moved
    // twice and one that was never moved.
    const qint64 generation = model->tunnelGeneration();
    EXPECT_FALSE(perform(WidgetRequest::connect(QStringLiteral("location:ng-lag"))));
    EXPECT_EQ(model->target(), at("ng-lag"));
    EXPECT_EQ(model->tunnelGeneration(), generation + 1);
    EXPECT_EQ(model->connectionState(), ConnectionState::connecting());
    model->disconnect();
}

TEST_F(ConnectionRequests, ARequestForTheConnectedPlaceChangesNothing) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    // An equal generation together with the same `since` shows that the connection was kept, not
    // dropped and quickly made again.
    const qint64 generation = model->tunnelGeneration();
    EXPECT_FALSE(perform(WidgetRequest::connect(QStringLiteral("location:de-fra"))));
    EXPECT_EQ(model->tunnelGeneration(), generation);
    EXPECT_EQ(model->connectionState(), ConnectionState::connected(since));
}

TEST_F(ConnectionRequests, ABlockerIsExplainedInOneSentence) {
    AppModel::Seed seed = registeredPaid();
    model->seed(seed); // no target
    const std::optional<ConnectionRequestError> error = perform(WidgetRequest::connect());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ConnectionRequestError::blocked(
                          QStringLiteral("Choose a location"),
                          QStringLiteral("Pick where your IP should appear, then connect.")));
    // The description joins the two parts with a full stop and a space, which is why the title is
    // written without a stop of its own.
    EXPECT_EQ(error->errorDescription(),
              QStringLiteral("Choose a location. Pick where your IP should appear, then connect."));
}

TEST_F(ConnectionRequests, EachBlockerHasItsTexts) {
    using B = AppModel::ConnectBlocker;
    const QList<std::tuple<B, QString, QString>> cases = {
        {B::notRegistered, QStringLiteral("This computer isn't added yet"),
         QStringLiteral("CorvaneVPN couldn't add this computer to your profile.")},
        {B::noPlan, QStringLiteral("No active plan"), QStringLiteral("Choose a plan to connect.")},
        {B::allowanceUsed, QStringLiteral("You've used your free data"),
         QStringLiteral(
             "Your VPN is off. Choose a plan to reconnect now, with unlimited data and every location.")},
        {B::phoneRequired, QStringLiteral("Verify your phone number"),
         QStringLiteral("Free needs a verified phone number on your profile. Add one in your dashboard.")},
        {B::locationNotIncluded, QStringLiteral("That's on paid plans"),
         QStringLiteral("Choose a location marked Free, or upgrade for every location.")},
        {B::deviceLimit, QStringLiteral("Your device slots are full"),
         QStringLiteral("Remove a device you no longer use, and this computer is added by itself.")},
        {B::noLocations, QStringLiteral("No locations right now"),
         QStringLiteral("No location is taking connections. Try again in a few minutes.")},
    };
    for (const auto& [blocker, title, message] : cases) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(model->blockedText(blocker), std::make_pair(title, message));
    }
    // Set only after the loop, which needs the standard text for an unregistered computer. A load
    // error then takes the place of that message.
    model->setLoadError(QStringLiteral("The service said no."));
    EXPECT_EQ(model->blockedText(B::notRegistered).second, QStringLiteral("The service said no."));
}

// One way for a waited connect to end: `during` acts on the model while the request is pending,
// and an empty `expected` means that the request succeeds.
struct WaitCase {
    const char* name;
    std::function<void(AppModel&)> during;
    std::optional<ConnectionRequestError> expected;
};

// A caller that asked to wait hears of every way the connection did not come up.
TEST_F(ConnectionRequests, AWaitedRequestSucceedsOnlyWhenConnected) {
    const QList<WaitCase> cases = {
        {"connected", [](AppModel& m) { m.handle(ConnectionEvent::firstHandshake(since)); }, std::nullopt},
        {"failed", [](AppModel& m) { m.handle(ConnectionEvent::failed(FailureReason::freePoolFull)); },
         ConnectionRequestError::failed(FailureReason::freePoolFull)},
        {"disconnected", [](AppModel& m) { m.disconnect(); }, ConnectionRequestError::notConnected()},
        {"still connecting at the deadline", [](AppModel&) {}, ConnectionRequestError::notConnected()},
    };
    server.hold("POST", configPath); // the connect stays connecting until the case moves it
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        seedAt(at("de-fra"));
        const auto outcome = std::make_shared<Outcome>();
        launch(record(model->perform(WidgetRequest::connect(), true, 10s), outcome));
        // No events are run between the launch and this check, so the request must have begun
        // connecting before it first suspended. `during` depends on that, as it acts on a
        // connection in progress.
        ASSERT_EQ(model->connectionState(), ConnectionState::connecting());
        c.during(*model);
        // At most 120 steps of 100 ms, or 12 s, which passes the 10 s deadline for the case in
        // which nothing happens. The other cases leave the loop as soon as their outcome is done.
        for (int step = 0; step < 120 && !outcome->done; ++step) {
            clock.advance(100ms);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(eventually([&] { return outcome->done; }));
        EXPECT_EQ(outcome->error, c.expected);
        // Ends whatever attempt the case left, so that the next one is seeded on a quiet model.
        model->disconnect();
    }
    server.release("POST", configPath);
}

} // namespace
} // namespace corvane::test
