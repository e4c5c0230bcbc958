/*
 * Carries out connection actions as ordered steps on an AppModel, which holds all the state; these
 * functions keep none. Selecting and toggling read whether the connection is active and then
 * store, connect or disconnect. Stopping the tunnel is put on the model's command queue, so
 * disconnect and dismissFailure return before the tunnel is down. Work that can outlast the caller
 * holds the model by QPointer.
 */
#include "Views/Connect/ModelActions.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Tunnel/TunnelDriver.h"

#include "Connection/ConnectionEvent.h"
#include "Problems/APIProblem.h"
#include "Problems/FailureReason.h"

#include <QPointer>

namespace corvane::ModelActions {

namespace {

// The queue may outlive the model; the stop then has nothing left to stop.
QCoro::Task<> stopTunnelOf(QPointer<AppModel> model) {
    if (model)
        co_await model->tunnel().stop();
}

// The lambda captures the QPointer and not the reference, so a command that runs after the model
// is gone finds null and finishes at once.
void stopTunnel(AppModel& model) {
    QPointer<AppModel> guard(&model);
    model.tunnelCommands().enqueue([guard] { return stopTunnelOf(guard); });
}

} // namespace

void select(AppModel& model, const ConnectTarget& target) {
    if (model.isLocked(target))
        return;
    // Read before the target changes. An unchanged target still goes on to be stored when down,
    // but doesn't interrupt a running connection.
    const bool up = model.connectionState().isActive();
    if (model.target() == target && up)
        return;
    model.setTarget(target);
    if (up)
        model.connect();
}

void connectTo(AppModel& model, const std::optional<ConnectTarget>& target) {
    if (target)
        select(model, *target);
    if (!model.connectionState().isActive())
        model.connect();
}

void toggleConnection(AppModel& model) {
    if (model.connectionState().isActive())
        disconnect(model);
    else
        model.connect();
}

void disconnect(AppModel& model) {
    // The pending connect is cancelled before the state changes, and the stop is queued last,
    // after the state and reports of the old connection are cleared.
    if (model.connectTask())
        model.connectTask()->cancel();
    model.smartLocation().setFasterLocation(std::nullopt);
    model.smartLocation().setConnectedNetwork(std::nullopt);
    model.handle(ConnectionEvent::disconnectRequested());
    model.setTunnelStatus(std::nullopt);
    model.setExitCheck(std::nullopt);
    stopTunnel(model);
}

void dismissFailure(AppModel& model) {
    model.handle(ConnectionEvent::dismissed());
    stopTunnel(model);
}

QString title(const AppModel& model, const ConnectTarget& target) {
    if (target.isSmart())
        return QStringLiteral("Smart location");
    const QString code = target.locationCode();
    if (const auto location = model.location(code))
        return location->displayName();
    return code;
}

std::optional<DataAllowance> visibleAllowance(const AppModel& model) {
    const auto& access = model.access();
    if (!access || !access->freeTier || !access->dataAllowance)
        return std::nullopt;
    const DataAllowance& allowance = *access->dataAllowance;
    // The limit is tested first to avoid dividing by zero, and the casts keep the fraction: 250 of
    // 1000 bytes gives 0.25, where integers would give 0. A limit of zero is never hidden by this
    // preference.
    if (model.preferences().hideDataUsage() && allowance.limitBytes > 0 &&
        double(allowance.usedBytes) / double(allowance.limitBytes) < DataAllowance::nearlyUsedFraction)
        return std::nullopt;
    return allowance;
}

QCoro::Task<> retryDeviceRegistration(AppModel& model) {
    QPointer<AppModel> guard(&model);
    // Copied before the first suspension, because the handler below may need it when the model no
    // longer exists.
    const QString deviceNoun = model.platform().deviceNoun;
    model.setLoadError(std::nullopt);
    std::optional<QString> failure;
    try {
        co_await model.registerDeviceIfNeeded();
    } catch (const APIProblem& problem) {
        if (const auto reason = failureReasonFromProblem(problem))
            failure = title(*reason) + QStringLiteral(". ") + message(*reason);
        else
            failure = QStringLiteral("This ") + deviceNoun +
                      QStringLiteral(" couldn't be added to your profile. Try again in a minute.");
    } catch (...) {
        failure = QStringLiteral("Couldn't reach CorvaneVPN. Check your connection and try again.");
    }
    // Every outcome of the registration meets here, so one check covers the model's deletion
    // during the wait. A failure is stored without a refresh.
    if (!guard)
        co_return;
    if (failure) {
        guard->setLoadError(failure);
        co_return;
    }
    co_await guard->refresh();
}

} // namespace corvane::ModelActions
