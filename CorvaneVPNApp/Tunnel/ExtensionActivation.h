#pragma once

#include <QCoroTask>

#include <functional>

namespace corvane {

// Makes the tunnel extension available to the system; the application shell implements it.
class ExtensionActivation {
public:
    virtual ~ExtensionActivation() = default;

    // Throws the activation's error (usually a TunnelDriverError).
    virtual QCoro::Task<void> activate() = 0;
    virtual QCoro::Task<bool> isAwaitingApproval() = 0;

    // Called when the extension waits for the user's approval.
    virtual std::function<void()> onNeedsApproval() const = 0;
    virtual void setOnNeedsApproval(std::function<void()> callback) = 0;
};

} // namespace corvane
