/*
 * Records the model's tunnel commands in order instead of carrying them out, and answers its
 * questions from fields that a test fills in. The fixture puts this driver under a registered
 * model and scripts the service's configuration answers. A test usually seeds a state with
 * seedAt(), acts on the model, then waits with eventually() or drainCommands() before reading the
 * records. Chosen answers can be held back until the test releases them, which lets it act while
 * the model is still waiting.
 */
#include "TunnelModelFixture.h"

#include "AccountService.h"
#include "AwaitTask.h"
#include "DeviceConfigAnswer.h"

#include "Secrets/SecretStore.h"

#include <QCoroSignal>
#include <QTest>

namespace corvane::test {

QCoro::Task<void> ScriptedTunnel::start(DeviceConfig, ConnectTarget target, TunnelOptions options,
                                        TunnelSecrets) {
    // Written down before the possible throw, so a failed start appears in the list as well. The
    // exception stays set, so later starts fail too until the test clears it.
    calls << QStringLiteral("start ") + target.locationCode();
    lastOptions = options;
    if (startError)
        std::rethrow_exception(startError);
    co_return;
}

QCoro::Task<void> ScriptedTunnel::send(DeviceConfig config) {
    calls << QStringLiteral("resend ") + config.exitIP;
    co_return;
}

QCoro::Task<void> ScriptedTunnel::send(TunnelSecrets) {
    // Secrets go into a list of their own, so tests that compare `calls` exactly need not mention
    // them.
    secretHandOffs << QStringLiteral("secrets");
    co_return;
}

QCoro::Task<void> ScriptedTunnel::forgetSecrets() {
    secretHandOffs << QStringLiteral("forget");
    // The release is a signal, so one emitted before this wait begins is lost. The wait then ends
    // by itself after ten seconds.
    if (holdForget)
        co_await qCoro(this, &ScriptedTunnel::forgetReleased, std::chrono::seconds(10));
}

QCoro::Task<> ScriptedTunnel::waitIfHeld(Answer answer) {
    if (heldAnswer != answer)
        co_return;
    // Raised before the wait so that a test can poll for it and release only then. Changing
    // `heldAnswer` afterwards does not end a wait that has begun; only the signal or the timeout
    // does.
    answerWaits = true;
    co_await qCoro(this, &ScriptedTunnel::answerReleased, std::chrono::seconds(10));
    answerWaits = false;
}

QCoro::Task<bool> ScriptedTunnel::isInstalled() {
    co_await waitIfHeld(Answer::installedCheck);
    co_return co_await SimulatedDriver::isInstalled();
}

QCoro::Task<void> ScriptedTunnel::apply(TunnelOptions options, bool isActive, bool restart,
                                        std::optional<TunnelSecrets> secrets) {
    if (secrets)
        secretHandOffs << QStringLiteral("secrets");
    // The words have a fixed order: an active tunnel without a restart gives "apply active", and
    // neither flag gives plain "apply".
    calls << QStringLiteral("apply") + (restart ? QStringLiteral(" restart") : QString()) +
                 (isActive ? QStringLiteral(" active") : QString());
    lastOptions = options;
    co_return;
}

QCoro::Task<void> ScriptedTunnel::stop() {
    calls << QStringLiteral("stop");
    co_await waitIfHeld(Answer::stop);
}

QCoro::Task<std::optional<FailureReason>> ScriptedTunnel::takeFreeStop() {
    // Reading takes the reason away: a second call gets nothing until the test sets it again.
    co_return std::exchange(freeStop, std::nullopt);
}

// The answers are copied out: the compiler moves a member named in `co_return`, which would leave
// the next poll a hollow status.
QCoro::Task<std::optional<TunnelStatus>> ScriptedTunnel::status() {
    ++statusRequests;
    std::optional<TunnelStatus> answer = reported;
    co_return answer;
}

QCoro::Task<std::optional<SystemTunnelState>> ScriptedTunnel::systemState() {
    co_await waitIfHeld(Answer::systemState);
    // Read after the hold, so a test may change `system` while the answer is waiting and the model
    // gets the newer value.
    std::optional<SystemTunnelState> answer = system;
    co_return answer;
}

QCoro::Task<std::optional<NeedConfigReason>> ScriptedTunnel::takeNeedConfigReason() {
    co_return std::exchange(needConfig, std::nullopt);
}

TunnelModelTest::TunnelModelTest() {
    // The driver and the stored device secrets are in place before remakeModel(), so the model
    // under test starts with them.
    tunnel = std::make_shared<ScriptedTunnel>(settings.get(), clock);
    driver = tunnel;
    secrets->writeString(QStringLiteral("d-1"), Secret::deviceID);
    secrets->write(QByteArray(32, 'k'), Secret::devicePrivateKey);
    remakeModel();
    server.on("POST", configPath, configAnswer());
    server.on("POST", QStringLiteral("/v1/devices/d-1/config-token"),
              data(200, QJsonObject{{"token", "cfg-token"}, {"expiresAt", "2026-07-01T00:00:00Z"}}));
}

void TunnelModelTest::seedAt(const ConnectTarget& target, ConnectionState state) {
    AppModel::Seed seed = registeredPaid();
    seed.target = target;
    seed.state = state;
    // The seed holds the state twice, and both must agree.
    seed.status.state = state;
    model->seed(seed);
    // The seed carries a tunnel status in every case. A disconnected model should have none, so it
    // is removed again afterwards.
    if (state.is<ConnectionState::Disconnected>())
        model->setTunnelStatus(std::nullopt);
}

ScriptedResponse TunnelModelTest::configAnswer(const QString& exit) {
    return deviceConfigAnswer(QStringLiteral("d-1"), exit);
}

ScriptedResponse TunnelModelTest::problem(int status, const char* type, std::optional<qint64> estimate) {
    QJsonObject body{{"type", type}, {"title", "Problem"}, {"status", status}};
    // An estimate of 0 is still written; only a missing one leaves the field out.
    if (estimate)
        body.insert(QStringLiteral("estimatedSeconds"), *estimate);
    ScriptedResponse response = ScriptedResponse::json(status, QJsonDocument(body));
    response.headers = {{"Content-Type", "application/problem+json"}};
    return response;
}

bool TunnelModelTest::eventually(const std::function<bool()>& condition) {
    // Five seconds of real time, independent of the manual clock, and shorter than the ten seconds
    // for which a held answer waits.
    return QTest::qWaitFor(condition, 5000);
}

namespace {

QCoro::Task<> nothing() {
    co_return;
}

QCoro::Task<> settle(CommandHandle handle) {
    co_await handle;
}

} // namespace

void TunnelModelTest::advanceWhenWaiting(std::chrono::milliseconds by) {
    // Advancing before the timer exists would not count towards it, and the code under test would
    // go on waiting.
    EXPECT_TRUE(eventually([&] { return clock.activeTimerCount() > 0; })) << "nothing waits on the clock";
    clock.advance(by);
}

void TunnelModelTest::drainCommands() {
    // The empty command goes behind those already queued, so once it is done they are done too.
    // Commands queued later are not covered.
    await(settle(model->tunnelCommands().enqueue(nothing)));
}

} // namespace corvane::test
