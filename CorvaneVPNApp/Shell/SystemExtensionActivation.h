#pragma once

#include "Tunnel/ExtensionActivation.h"
#include "Tunnel/TunnelDriverError.h"

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

// Makes the tunnel extension active: on this system it is active once it answers on its socket.
// When none answers, the extension program of the bundle folder is started and awaited within a
// deadline; when one answers with an older bundle version than the bundle offers, it is asked to
// quit and the offered program takes its place. Every concurrent caller shares the one request in
// flight and gets its outcome. No approval step exists here: `onNeedsApproval` is never called.
// An extension that says it is a development stand-in (it carries no traffic) is refused unless
// this build runs the stand-ins: a release program never reports a connection over one.
class SystemExtensionActivation : public ExtensionActivation {
public:
    static constexpr std::chrono::milliseconds defaultDeadline{10000};

    enum class ReplacementAction { replace, cancel };
    enum class DevelopmentExtension { refuse, accept };
    // Accept only in a build made with the development stand-ins.
    static DevelopmentExtension buildPolicy();

    // How a request ended, before it is turned into the callers' outcome.
    struct RequestOutcome {
        enum class Kind { finished, cancelled, failed };
        Kind kind = Kind::finished;
        // For `cancelled`: whether this request declined the replacement itself.
        bool answeredCancel = false;
        // For `failed`: an errno value and what went wrong.
        int code = 0;
        QString description;
    };

    // `programPath` empty: the extension program in the main bundle's folder.
    SystemExtensionActivation(QString extensionID, const QString& logSubsystem, QString programPath = {},
                              std::chrono::milliseconds deadline = defaultDeadline,
                              DevelopmentExtension development = buildPolicy());
    // Callers still waiting fail: their request was cancelled, not by its own answer.
    ~SystemExtensionActivation() override;

    // Throws TunnelDriverError::extensionFailed with the request's code: ENOENT when none answers
    // and the bundle holds no extension program, ENOEXEC when it can't be started, ETIMEDOUT when
    // an extension doesn't answer, or doesn't make way for its replacement, before the deadline;
    // EPERM when a refused development extension answers; ECANCELED when the activation ends
    // first. An answering extension is kept when the bundle offers none to replace it.
    QCoro::Task<void> activate() override;
    QCoro::Task<bool> isAwaitingApproval() override;
    std::function<void()> onNeedsApproval() const override { return m_onNeedsApproval; }
    void setOnNeedsApproval(std::function<void()> callback) override {
        m_onNeedsApproval = std::move(callback);
    }

    // Replace only an installed extension whose bundle version orders strictly before the
    // offered one (digit runs compare by value: 1.9 before 1.10).
    static ReplacementAction replacementAction(const QString& installedVersion,
                                               const QString& offeredVersion);
    // What the callers of a request get: none for success.
    static std::optional<TunnelDriverError> errorFor(const RequestOutcome& outcome);

    // The process of the program that the last finished request started, if it started one.
    std::optional<qint64> startedProcess() const;

private:
    struct State;
    struct Request {
        QString extensionID;
        QString programPath;
        std::chrono::milliseconds deadline;
        DevelopmentExtension development;
        // Shared with the activation: a request that outlives it stops at its next step.
        std::shared_ptr<State> state;
    };
    struct Result {
        RequestOutcome outcome;
        std::optional<qint64> started;
    };

    static QCoro::Task<Result> perform(Request request);
    static QCoro::Task<> run(Request request);

    QString m_extensionID;
    QString m_programPath;
    std::chrono::milliseconds m_deadline;
    DevelopmentExtension m_development;
    std::shared_ptr<State> m_state;
    std::function<void()> m_onNeedsApproval;
};

} // namespace corvane
