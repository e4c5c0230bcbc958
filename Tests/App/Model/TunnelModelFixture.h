#pragma once

#include "ModelFixture.h"

#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

namespace corvane::test {

// The tunnel as the model's connection road sees it: every command is written down, and status,
// system state and the extension's hand-offs are what the test says.
class ScriptedTunnel final : public SimulatedDriver {
    Q_OBJECT
public:
    using SimulatedDriver::send;
    using SimulatedDriver::SimulatedDriver;

    QStringList calls;          // "start de-fra", "stop", "resend 203.0.113.1", "apply restart active"
    QStringList secretHandOffs; // "secrets" (sent, or along with options), "forget"
    std::optional<TunnelStatus> reported;
    std::optional<SystemTunnelState> system;
    std::optional<FailureReason> freeStop;
    std::optional<NeedConfigReason> needConfig;
    std::exception_ptr startError;
    std::optional<TunnelOptions> lastOptions;
    int statusRequests = 0;
    bool holdForget = false; // a forgetting waits for releaseForget(), as a slow extension's does
    // The answer that waits for releaseAnswer(), as a slow system's does; `answerWaits` meanwhile.
    // A held stop is written down when sent and ends once released.
    enum class Answer { none, installedCheck, systemState, stop };
    Answer heldAnswer = Answer::none;
    bool answerWaits = false;

    void releaseForget() { Q_EMIT forgetReleased(); }
    void releaseAnswer() { Q_EMIT answerReleased(); }

    QCoro::Task<void> start(DeviceConfig config, ConnectTarget target, TunnelOptions options,
                            TunnelSecrets secrets) override;
    QCoro::Task<void> send(DeviceConfig config) override;
    QCoro::Task<void> send(TunnelSecrets secrets) override;
    QCoro::Task<void> forgetSecrets() override;
    QCoro::Task<bool> isInstalled() override;
    QCoro::Task<void> apply(TunnelOptions options, bool isActive, bool restart,
                            std::optional<TunnelSecrets> secrets) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<std::optional<FailureReason>> takeFreeStop() override;
    QCoro::Task<std::optional<TunnelStatus>> status() override;
    QCoro::Task<std::optional<SystemTunnelState>> systemState() override;
    QCoro::Task<std::optional<NeedConfigReason>> takeNeedConfigReason() override;

Q_SIGNALS:
    void forgetReleased();
    void answerReleased();

private:
    QCoro::Task<> waitIfHeld(Answer answer);
};

// A registered, paid computer with its key stored, a scripted tunnel, and the service issuing
// configurations for d-1 whose exit is `exitIP`.
class TunnelModelTest : public ModelTest {
protected:
    TunnelModelTest();

    static inline const QString exitIP = QStringLiteral("203.0.113.7");
    static inline const QString configPath = QStringLiteral("/v1/devices/d-1/config");

    // Seeds the ready model aiming at `target` in `state`.
    void seedAt(const ConnectTarget& target, ConnectionState state = ConnectionState::disconnected());
    static ScriptedResponse configAnswer(const QString& exit = exitIP);
    static ScriptedResponse problem(int status, const char* type,
                                    std::optional<qint64> estimate = std::nullopt);
    // Processes events until the condition holds; false when it never does.
    static bool eventually(const std::function<bool()>& condition);
    // Moves the clock once something waits on it.
    void advanceWhenWaiting(std::chrono::milliseconds by);
    // Runs the tunnel commands queued so far.
    void drainCommands();
    qsizetype configRequests() const { return server.requests("POST", configPath).size(); }

    std::shared_ptr<ScriptedTunnel> tunnel;
};

} // namespace corvane::test
