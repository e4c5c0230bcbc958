#pragma once

#include "Tunnel/ExtensionActivation.h"

#include <QString>

#include <chrono>
#include <optional>

namespace corvane {

// Activation on this system: the extension is active once it answers on its socket, and
// activating starts its program from the bundle folder. No approval step exists.
class ExtensionProgramActivation : public ExtensionActivation {
public:
    static constexpr std::chrono::milliseconds startDeadline{10000};

    // `programPath` empty: the program in the main bundle's folder.
    explicit ExtensionProgramActivation(QString extensionID, QString programPath = {});

    // Throws TunnelDriverError::extensionFailed with ENOENT when the bundle holds no extension
    // program, with ETIMEDOUT when it doesn't come up in time.
    QCoro::Task<void> activate() override;
    QCoro::Task<bool> isAwaitingApproval() override;
    std::function<void()> onNeedsApproval() const override { return m_onNeedsApproval; }
    void setOnNeedsApproval(std::function<void()> callback) override {
        m_onNeedsApproval = std::move(callback);
    }

    // The process of the program that the last activation started, if it started one.
    std::optional<qint64> startedProcess() const { return m_started; }

private:
    QString m_extensionID;
    QString m_programPath;
    std::function<void()> m_onNeedsApproval;
    std::optional<qint64> m_started;
};

} // namespace corvane
