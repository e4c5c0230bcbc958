#pragma once

#include "Tunnel/TunnelDriverError.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// What the permission screen shows, from its state alone.
namespace AllowVPNDecisions {

struct State {
    bool awaitingApproval = false;
    bool busy = false;
    std::optional<TunnelDriverError> failure;
    bool installedCopy = false;
    bool moveFailed = false;
    // "Open Settings" found no settings program on this desktop.
    bool settingsMissing = false;
};

struct Step {
    int number = 1;
    bool active = false;
    QString lead;
    QString detail;
    bool operator==(const Step&) const = default;
};

enum class PrimaryAction { move, allow };

// Where the extension is turned on, as the steps name it.
QString extensionSettingsPath();

bool outsideApplications(const State& state);
bool permissionRefused(const State& state);

// The approval content replaces the permission content while the model waits for approval.
bool showsApproval(const State& state);

std::optional<QString> body(const State& state);
QList<Step> permissionSteps(const State& state);
QList<Step> approvalSteps();
// The red line under the steps; none when nothing failed (or, outside Applications, until a move failed).
std::optional<QString> failureText(const State& state);

QString primaryLabel(const State& state);
PrimaryAction primaryAction(const State& state);
bool primaryEnabled(const State& state);
// Space above the button row: tighter under the notice of a refused permission.
int buttonRowSpacing(const State& state);

// Where to go by hand, under what sent the person to the settings: the approval, the refusal's
// notice or the failure that opened them.
bool showsSettingsMissing(const State& state);

// An allow attempt ends: any error that is not the driver's counts as the extension not approved.
TunnelDriverError failureOf(std::exception_ptr error);
// Whether the failure sends the person to the extension's settings at once.
bool opensExtensionSettings(const TunnelDriverError& failure);

} // namespace AllowVPNDecisions

} // namespace corvane
