/*
 * Works out what the permission screen shows from one State value: its texts, its steps, and the
 * main button's label and action. The functions keep nothing between calls and lean on two shared
 * tests, whether this copy runs outside ~/Applications and whether the permission was refused. A
 * State holds one failure, so those two can't both be true. failureOf and opensExtensionSettings
 * serve the end of an attempt, turning a caught error into the failure stored in the State.
 */
#include "Screens/Onboarding/AllowVPNDecisions.h"

namespace corvane::AllowVPNDecisions {

namespace {
using Kind = TunnelDriverError::Kind;

// False while there is no failure, so callers needn't check for one first.
bool failedWith(const State& state, Kind kind) {
    return state.failure && state.failure->kind() == kind;
}

// Shared by both ways out of the wrong folder, opening the copy already there and moving this one.
const Step moveSecondStep{2, false, QStringLiteral("Then click Allow VPN"),
                          QStringLiteral("in the window that opens, and connecting is set up as usual.")};
} // namespace

QString extensionSettingsPath() {
    return QStringLiteral("the desktop's settings");
}

bool outsideApplications(const State& state) {
    return failedWith(state, Kind::extensionOutsideApplications);
}

bool permissionRefused(const State& state) {
    return failedWith(state, Kind::vpnPermissionDenied);
}

bool showsApproval(const State& state) {
    return state.awaitingApproval;
}

// None on a refusal, as a notice takes the body's place.
std::optional<QString> body(const State& state) {
    if (permissionRefused(state))
        return std::nullopt;
    if (outsideApplications(state))
        return QStringLiteral(
            "CorvaneVPN starts its tunnel extension only from ~/Applications, and this copy of "
            "CorvaneVPN is running from somewhere else.");
    return QStringLiteral(
        "CorvaneVPN saves a VPN configuration for your account once. After this, connecting is "
        "one click.");
}

// Only the first step is active in each variant, as it is the one the main button carries out.
QList<Step> permissionSteps(const State& state) {
    if (outsideApplications(state)) {
        if (state.installedCopy)
            return {{1, true, QStringLiteral("Click Open from Applications."),
                     QStringLiteral("The copy there opens and this one quits.")},
                    moveSecondStep};
        return {{1, true, QStringLiteral("Click Move to Applications."),
                 QStringLiteral("CorvaneVPN copies itself there and opens from there; this copy quits.")},
                moveSecondStep};
    }
    return {{1, true, QStringLiteral("Click Allow VPN below."),
             QStringLiteral("CorvaneVPN saves its VPN configuration for you alone; nothing else asks.")},
            {2, false, QStringLiteral("CorvaneVPN then starts its tunnel extension"),
             QStringLiteral("when you connect, as you and without a password.")}};
}

QList<Step> approvalSteps() {
    return {
        {1, true, QStringLiteral("Open the desktop's settings."),
         QStringLiteral("We'll take you to ") + extensionSettingsPath() + QStringLiteral(".")},
        {2, false, QStringLiteral("Find the VPN extensions,"), QStringLiteral("then look for CorvaneVPN.")},
        {3, false, QStringLiteral("Turn on CorvaneVPN"), QStringLiteral("and come back here.")}};
}

std::optional<QString> failureText(const State& state) {
    if (!state.failure)
        return std::nullopt;
    // Until a move fails, the body and steps already explain the wrong folder, so a red line would
    // say it twice. After that, the way by hand replaces the driver's own description.
    if (outsideApplications(state)) {
        if (!state.moveFailed)
            return std::nullopt;
        return QStringLiteral(
            "CorvaneVPN couldn't move itself. Drag it into ~/Applications in the file manager "
            "window, quit this copy, then open CorvaneVPN from ~/Applications.");
    }
    return state.failure->description();
}

// The folder test comes before the busy test: an allow attempt clears the failure as it starts, so
// busy with this failure still set means a move, which reads "Opening…".
QString primaryLabel(const State& state) {
    if (outsideApplications(state)) {
        if (state.busy)
            return QStringLiteral("Opening…");
        return state.installedCopy ? QStringLiteral("Open from Applications")
                                   : QStringLiteral("Move to Applications");
    }
    if (state.busy)
        return QStringLiteral("Waiting for your desktop…");
    return permissionRefused(state) ? QStringLiteral("Try Again") : QStringLiteral("Allow VPN");
}

PrimaryAction primaryAction(const State& state) {
    return outsideApplications(state) ? PrimaryAction::move : PrimaryAction::allow;
}

bool primaryEnabled(const State& state) {
    return !state.busy;
}

int buttonRowSpacing(const State& state) {
    return permissionRefused(state) ? 24 : 32;
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Rethrowing is what
// lets the catch clauses sort the error by type.
TunnelDriverError failureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TunnelDriverError& failure) {
        return failure;
    } catch (...) {
        return TunnelDriverError::extensionNotApproved();
    }
}

bool opensExtensionSettings(const TunnelDriverError& failure) {
    return failure.kind() == Kind::extensionNotApproved;
}

// The flag alone isn't enough. AllowVPNScreen doesn't clear it once set, so the hint is tied to
// the situations that lead to the settings and stays away from other failures.
bool showsSettingsMissing(const State& state) {
    if (!state.settingsMissing)
        return false;
    return showsApproval(state) || permissionRefused(state) ||
           (state.failure && opensExtensionSettings(*state.failure));
}

} // namespace corvane::AllowVPNDecisions
