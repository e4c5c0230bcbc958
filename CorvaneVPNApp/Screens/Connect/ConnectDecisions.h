#pragma once

// What the connect page, its pieces and the tray show, decided from plain values so that tables test
// it without widgets. The connect screen reads the model, hands the values here and publishes the
// answers; the views draw them.

#include "Model/AppModel.h"

#include "Screens/StatusTone.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

using ConnectBlocker = AppModel::ConnectBlocker;

struct PillContent {
    QString text;
    StatusTone tone = StatusTone::neutral;
    bool operator==(const PillContent&) const = default;
};

// What the status block reads, taken from the model in one go.
struct ConnectStatus {
    ConnectionState state;
    std::optional<ConnectBlocker> blocker;
    std::optional<Subscription> lapsedSubscription;
    bool killSwitch = false;
    QString placeTitle;
    QString placeIPLabel;
};

ConnectStatus connectStatus(const AppModel& model);
PillContent statusPill(const ConnectionState& state);
QString statusTitle(const ConnectStatus& status, const QString& deviceNoun);
// Empty for no line.
QString statusSubtitle(const ConnectStatus& status);
// "Your Plus plan ended on 5 Mar."
QString planEndedText(const Subscription& subscription);

// The chosen place: the smart choice's city while up, else the target's title.
QString placeTitle(const AppModel& model);
QString placeIPLabel(const AppModel& model);
QString placeCaption(const ConnectionState& state);

// While connected the tile waits for 80 % of a positive limit; otherwise it shows when offered.
bool showsAllowanceTile(const ConnectionState& state, const std::optional<DataAllowance>& allowance);

// The blocker whose snackbar is due: only while down, never for noTarget, not once closed.
std::optional<ConnectBlocker> visibleBlocker(const ConnectionState& state,
                                             std::optional<ConnectBlocker> blocker,
                                             std::optional<ConnectBlocker> closed);
QString blockerName(ConnectBlocker blocker);
// The reason's raw value when failed, else the visible blocker's name, else empty.
QString snackbarKey(const ConnectionState& state, std::optional<ConnectBlocker> visible);
// What the connect button does: open the picker for a missing target while down, else toggle.
enum class ConnectButtonAction { choose, toggle };
ConnectButtonAction connectButtonAction(const ConnectionState& state, std::optional<ConnectBlocker> blocker);

// ---- allowance ----------------------------------------------------------------------------------
// Near the limit the view draws the bar in amber, else in green.
struct AllowanceFigures {
    double fraction = 0;
    bool nearLimit = false;
    bool operator==(const AllowanceFigures&) const = default;
};
AllowanceFigures allowanceFigures(const DataAllowance& allowance);
// The tile's last line: what is left and the reset when near the limit, else the reset.
QString allowanceFootnote(const DataAllowance& allowance);
// "Your 30 days start with your first connection" or "Resets 5 Mar".
QString allowanceResetText(const DataAllowance& allowance);
// "1.5 GB", with one decimal unless whole; "0 GB left" never goes negative.
QString allowanceLeftText(const DataAllowance& allowance);

// ---- snackbars ----------------------------------------------------------------------------------
enum class SnackbarAction {
    connect,
    manageDevicesAfterDismiss,
    manageDevices,
    showPlans,
    chooseLocationAfterDismiss,
    openProfile,
    signOut,
    openSettings,
    retryRegistration,
    refresh,
    retrySwitch,
};
struct SnackbarContent {
    QString text;
    QString action;
    SnackbarAction perform = SnackbarAction::connect;
    bool operator==(const SnackbarContent&) const = default;
};
SnackbarContent failureSnackbar(FailureReason reason);
// `deviceNoun` names this computer; `resetText` is the allowance's reset text, empty without one.
SnackbarContent blockerSnackbar(ConnectBlocker blocker, bool lapsed, const QString& deviceNoun,
                                const QString& resetText);
// The desktop's network settings, where the tunnel's permissions are given.
QUrl networkSettingsURL();

// ---- suspect Wi-Fi ------------------------------------------------------------------------------
struct SuspectWiFiContent {
    QString title;
    QString body;
    bool offersConnect = false;
    bool offersTrust = false;
    bool operator==(const SuspectWiFiContent&) const = default;
};
// None for the verdicts the model never keeps as suspect.
std::optional<SuspectWiFiContent> suspectWiFiContent(const WiFiTrust& trust, const ConnectionState& state);

// ---- connect button -----------------------------------------------------------------------------
QString connectButtonLabel(ConnectionState::Kind kind);
bool connectButtonSpins(ConnectionState::Kind kind);
// The arc's angle in degrees for a time in seconds: one turn every 1.2 s, 0 in still pictures.
double spinnerAngle(double seconds, bool snapshot);

// ---- connection details -------------------------------------------------------------------------
// The exit IP: the exit check's, else the tunnel's; none when neither knows one.
std::optional<QString> exitIP(const AppModel& model);
// The internet provider of a residential dedicated IP being used, while it is not on a fallback.
std::optional<QString> internetProvider(const AppModel& model);
QString protectionValue(bool paused, PhishingProtection level);

// What the details sheet shows, all but the counters that move with every status and the elapsed
// time.
struct ConnectionDetailsContent {
    std::optional<QDateTime> connectedSince;
    bool showsTraffic = false;
    std::optional<QString> exitIP;
    std::optional<QString> location;
    std::optional<QString> internetProvider;
    // With device protection only.
    std::optional<QString> protection;
    // On the free tier only.
    std::optional<DataAllowance> allowance;
    bool operator==(const ConnectionDetailsContent&) const = default;
};
ConnectionDetailsContent connectionDetailsContent(const AppModel& model);
// A byte count as the system writes it: "Zero KB", "512 bytes", "12 KB", "1.2 MB", "1.29 GB";
// binary units (1024) written without the "i", or decimal ones (1000). Counts past the signed
// 64-bit range are held at its top.
QString byteCountText(quint64 bytes, bool binary = true);
// "01:02:03"; hours are not wrapped and a negative interval reads zero.
QString elapsedText(qint64 seconds);

} // namespace corvane
