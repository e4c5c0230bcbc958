/*
 * Chooses the words, colours and actions of the connect screen from the connection state, the
 * target, the blocker and the data allowance. connectStatus() gathers the model's values into one
 * ConnectStatus, from which statusTitle() and statusSubtitle() pick matching lines, testing the
 * state before the blocker. The snackbar functions turn a failure or a blocker into a message with
 * one action, and the later functions fill the Wi-Fi warning, the connect button and the
 * connection details. The model is only read and nothing is kept between calls, so a caller has to
 * ask again after a change.
 */
#include "Screens/Connect/ConnectDecisions.h"

#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Locale/DateFormat.h"
#include "Locale/TextCase.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace corvane {

ConnectStatus connectStatus(const AppModel& model) {
    // Filled by position: the last two are both strings, so swapping the title and the IP label
    // would still compile and show each in the other's place.
    return ConnectStatus{model.connectionState(),          model.connectBlocker(), model.lapsedSubscription(),
                         model.preferences().killSwitch(), placeTitle(model),      placeIPLabel(model)};
}

PillContent statusPill(const ConnectionState& state) {
    const ConnectionState::Kind kind = state.kind();
    // Has no default, so a compiler that checks enum switches can point out a kind added later;
    // until it is handled, it would get the neutral tone below.
    switch (kind) {
    case ConnectionState::Kind::connecting:
        return {stateWord(kind), StatusTone::blue};
    case ConnectionState::Kind::protected_:
        return {stateWord(kind), StatusTone::green};
    case ConnectionState::Kind::actionNeeded:
        return {stateWord(kind), StatusTone::coral};
    case ConnectionState::Kind::reconnecting:
        return {stateWord(kind), StatusTone::amber};
    case ConnectionState::Kind::off:
        break;
    }
    return {stateWord(kind), StatusTone::neutral};
}

// A running, failed or reconnecting state wins over a blocker, so the blocker titles appear only
// once those states are ruled out.
QString statusTitle(const ConnectStatus& status, const QString& deviceNoun) {
    if (const auto* connecting = status.state.as<ConnectionState::Connecting>()) {
        // While a location is still being started its own name is shown; after that the title goes
        // by the place in the status.
        if (connecting->starting)
            return QStringLiteral("Starting ") + connecting->starting->locationName;
        return QStringLiteral("Connecting to ") + status.placeTitle;
    }
    if (status.state.is<ConnectionState::Connected>())
        return QStringLiteral("Connected");
    if (const auto* failed = status.state.as<ConnectionState::Failed>())
        return title(failed->reason);
    if (status.state.is<ConnectionState::Reconnecting>())
        return QStringLiteral("Network changed");
    if (!status.blocker)
        return QStringLiteral("Click to connect");
    switch (*status.blocker) {
    case ConnectBlocker::notRegistered:
        return QStringLiteral("This ") + deviceNoun + QStringLiteral(" isn't set up yet");
    case ConnectBlocker::noPlan:
        // statusSubtitle() tests the same pair, so the title "Your plan has ended" comes with the
        // date it ended.
        return status.lapsedSubscription ? QStringLiteral("Your plan has ended")
                                         : QStringLiteral("No active plan");
    case ConnectBlocker::allowanceUsed:
        return QStringLiteral("You've used your free data");
    case ConnectBlocker::phoneRequired:
        return QStringLiteral("Verify your phone number");
    case ConnectBlocker::locationNotIncluded:
        return QStringLiteral("That's on paid plans");
    case ConnectBlocker::deviceLimit:
        return QStringLiteral("Device limit reached");
    case ConnectBlocker::noLocations:
        return QStringLiteral("No locations available");
    case ConnectBlocker::noTarget:
        return QStringLiteral("Choose where to connect");
    }
    return {};
}

QString statusSubtitle(const ConnectStatus& status) {
    if (const auto* connecting = status.state.as<ConnectionState::Connecting>()) {
        if (!connecting->starting)
            return QStringLiteral("Setting up the encrypted tunnel.");
        // From 45 seconds up the number is dropped: 44 reads "About 44 seconds", 45 reads "About a
        // minute".
        if (connecting->starting->estimatedSeconds >= 45)
            return QStringLiteral("About a minute");
        return QStringLiteral("About %1 seconds").arg(connecting->starting->estimatedSeconds);
    }
    if (status.state.is<ConnectionState::Connected>() || status.state.is<ConnectionState::Failed>())
        return {};
    if (status.state.is<ConnectionState::Reconnecting>())
        return status.killSwitch
                   ? QStringLiteral("Kill switch is blocking internet until it reconnects.")
                   : QStringLiteral("Reconnecting to ") + status.placeTitle + QStringLiteral(".");
    // Comparing the optional with a value is false when it is empty, so no separate check for a
    // blocker is needed here.
    if (status.blocker == ConnectBlocker::noTarget)
        return QStringLiteral("Click to pick a location or a dedicated IP.");
    if (status.blocker == ConnectBlocker::noPlan && status.lapsedSubscription)
        return planEndedText(*status.lapsedSubscription);
    // The remaining blockers get no second line; blockerSnackbar() has the longer explanation.
    // Past this point nothing blocks a connection.
    if (status.blocker)
        return {};
    QString line = QStringLiteral("Next: ") + status.placeTitle;
    // The separator is added together with the label, so a place without an IP label doesn't end
    // in a stray dot.
    if (!status.placeIPLabel.isEmpty())
        line += QStringLiteral(" · ") + status.placeIPLabel;
    return line;
}

// Built from the plan code itself, so a new code shows up here with only its capitals changed.
QString planEndedText(const Subscription& subscription) {
    return QStringLiteral("Your ") + locale::capitalizedWords(subscription.planCode) +
           QStringLiteral(" plan ended on ") + locale::formatDate(subscription.currentPeriodEnd, u"MMMd") +
           QStringLiteral(".");
}

QString placeTitle(const AppModel& model) {
    const auto& target = model.target();
    if (!target)
        return QStringLiteral("Choose a location");
    // A smart target has a title of its own, but while the connection is active the location the
    // model finds for it is named instead. Without such a location the target's title is used
    // after all.
    if (target->isSmart() && model.connectionState().isActive())
        if (const auto location = model.location(*target))
            return location->displayName();
    return model.title(*target);
}

QString placeIPLabel(const AppModel& model) {
    return model.target() ? model.ipLabel(*model.target()) : QString();
}

// Only a finished connection is worded in the present; connecting and reconnecting still say
// "will".
QString placeCaption(const ConnectionState& state) {
    return state.is<ConnectionState::Connected>() ? QStringLiteral("Your IP appears in")
                                                  : QStringLiteral("You will appear in");
}

bool showsAllowanceTile(const ConnectionState& state, const std::optional<DataAllowance>& allowance) {
    if (!allowance)
        return false;
    // Outside a connection the tile shows whenever there is an allowance. A limit of zero or less
    // shows it too, and keeps the division below from having a zero divisor.
    if (!state.is<ConnectionState::Connected>() || allowance->limitBytes <= 0)
        return true;
    // Both sides become double first: whole-number division would give 0 for any use below the
    // limit.
    return double(allowance->usedBytes) / double(allowance->limitBytes) >= DataAllowance::nearlyUsedFraction;
}

std::optional<ConnectBlocker> visibleBlocker(const ConnectionState& state,
                                             std::optional<ConnectBlocker> blocker,
                                             std::optional<ConnectBlocker> closed) {
    // A blocker matters only while the connection is down, so it is hidden in the other states
    // even if the model still reports one.
    if (!state.is<ConnectionState::Failed>() && !state.is<ConnectionState::Disconnected>())
        return std::nullopt;
    // noTarget gets no snackbar because connectButtonAction() turns the button itself into the way
    // to choose. The blocker is known to be set when it is compared with closed, so an empty
    // closed hides nothing.
    if (!blocker || *blocker == ConnectBlocker::noTarget || blocker == closed)
        return std::nullopt;
    return blocker;
}

// snackbarKey() uses these names to tell blockers apart, so each has to stay distinct.
QString blockerName(ConnectBlocker blocker) {
    switch (blocker) {
    case ConnectBlocker::notRegistered:
        return QStringLiteral("notRegistered");
    case ConnectBlocker::noPlan:
        return QStringLiteral("noPlan");
    case ConnectBlocker::allowanceUsed:
        return QStringLiteral("allowanceUsed");
    case ConnectBlocker::phoneRequired:
        return QStringLiteral("phoneRequired");
    case ConnectBlocker::locationNotIncluded:
        return QStringLiteral("locationNotIncluded");
    case ConnectBlocker::deviceLimit:
        return QStringLiteral("deviceLimit");
    case ConnectBlocker::noLocations:
        return QStringLiteral("noLocations");
    case ConnectBlocker::noTarget:
        return QStringLiteral("noTarget");
    }
    return {};
}

// A failure takes precedence over a blocker. The empty key stands for no snackbar; pass the result
// of visibleBlocker() so that a hidden blocker gives it too.
QString snackbarKey(const ConnectionState& state, std::optional<ConnectBlocker> visible) {
    if (const auto* failed = state.as<ConnectionState::Failed>())
        return rawValue(failed->reason);
    return visible ? blockerName(*visible) : QString();
}

// Only a missing target changes the press into choosing. With any other blocker, or with a
// connection to stop, it stays a toggle.
ConnectButtonAction connectButtonAction(const ConnectionState& state, std::optional<ConnectBlocker> blocker) {
    const bool down = state.is<ConnectionState::Failed>() || state.is<ConnectionState::Disconnected>();
    return down && blocker == ConnectBlocker::noTarget ? ConnectButtonAction::choose
                                                       : ConnectButtonAction::toggle;
}

// ---- allowance ----------------------------------------------------------------------------------

AllowanceFigures allowanceFigures(const DataAllowance& allowance) {
    // Without a positive limit the allowance counts as used up, and the division is never reached.
    if (allowance.limitBytes <= 0)
        return {1, true};
    const double ratio = double(allowance.usedBytes) / double(allowance.limitBytes);
    // Use beyond the limit is held at 1: 12 GB of 10 GB gives 1 and not 1.2.
    if (ratio >= 1)
        return {1, true};
    if (ratio >= DataAllowance::nearlyUsedFraction)
        return {ratio, true};
    // A negative figure for use is raised to 0, so the ratio returned stays between 0 and 1.
    return {std::max(ratio, 0.0), false};
}

// Neither text ends in a full stop. blockerSnackbar() adds one to the reset text it is given, so a
// stop here would be doubled.
QString allowanceResetText(const DataAllowance& allowance) {
    if (!allowance.resetsAt)
        return QStringLiteral("Your 30 days start with your first connection");
    return QStringLiteral("Resets ") + locale::formatDate(*allowance.resetsAt, u"MMMd");
}

QString allowanceLeftText(const DataAllowance& allowance) {
    // Compared before subtracting, so use past the limit leaves 0 and not a negative amount.
    const qint64 left =
        allowance.limitBytes > allowance.usedBytes ? allowance.limitBytes - allowance.usedBytes : 0;
    return DataAllowance::gigabyteText(left) + QStringLiteral(" left");
}

QString allowanceFootnote(const DataAllowance& allowance) {
    // Takes its threshold from allowanceFigures(), so the amount left appears in the footnote
    // exactly when the figures are marked as near the limit.
    if (allowanceFigures(allowance).nearLimit)
        return allowanceLeftText(allowance) + QStringLiteral(". ") + allowanceResetText(allowance);
    return allowanceResetText(allowance);
}

// ---- snackbars ----------------------------------------------------------------------------------

SnackbarContent failureSnackbar(FailureReason reason) {
    // The default for the reasons listed last, where trying again is the action. They are spelled
    // out without a default label so that a new reason can be noticed by the compiler.
    SnackbarAction perform = SnackbarAction::connect;
    switch (reason) {
    case FailureReason::deviceLimit:
        perform = SnackbarAction::manageDevicesAfterDismiss;
        break;
    case FailureReason::dataAllowanceExhausted:
    case FailureReason::freePoolFull:
        perform = SnackbarAction::showPlans;
        break;
    case FailureReason::locationNotIncluded:
    case FailureReason::locationUnavailable:
        perform = SnackbarAction::chooseLocationAfterDismiss;
        break;
    case FailureReason::phoneRequired:
        perform = SnackbarAction::openProfile;
        break;
    case FailureReason::deviceRemoved:
    case FailureReason::signedOut:
        perform = SnackbarAction::signOut;
        break;
    case FailureReason::extensionNotApproved:
    case FailureReason::vpnPermissionDenied:
        perform = SnackbarAction::openSettings;
        break;
    case FailureReason::planExpired:
    case FailureReason::noNetwork:
    case FailureReason::handshakeTimeout:
    case FailureReason::configExpired:
    case FailureReason::serviceUnavailable:
    case FailureReason::tunnelStartFailed:
        break;
    }
    // The label comes from actionLabel() while the action is chosen above. The two aren't tied
    // together, so a change to one has to be matched in the other.
    return {message(reason), actionLabel(reason), perform};
}

SnackbarContent blockerSnackbar(ConnectBlocker blocker, bool lapsed, const QString& deviceNoun,
                                const QString& resetText) {
    const QString noun = deviceNoun;
    QString capitalNoun = noun;
    // Writing to the first character of an empty string is out of range, so an empty noun is left
    // alone. The capital is for the button: "computer" gives "Add This Computer".
    if (!capitalNoun.isEmpty())
        capitalNoun[0] = capitalNoun[0].toUpper();
    switch (blocker) {
    case ConnectBlocker::notRegistered:
        return {QStringLiteral("This ") + noun +
                    QStringLiteral(" has to be added to your profile before it can connect."),
                QStringLiteral("Add This ") + capitalNoun, SnackbarAction::retryRegistration};
    case ConnectBlocker::noPlan:
        // Both cases lead to the plans; only the words differ between someone whose plan ended and
        // someone without one.
        if (lapsed)
            return {
                QStringLiteral(
                    "Your plan has ended. Renew it or choose another plan on the website to connect again."),
                QStringLiteral("Renew Plan"), SnackbarAction::showPlans};
        return {QStringLiteral(
                    "Your profile has no plan with VPN access. Choose one on the website, then connect."),
                QStringLiteral("See Plans"), SnackbarAction::showPlans};
    case ConnectBlocker::allowanceUsed: {
        QString text = QStringLiteral("Your VPN is off, so this ") + noun +
                       QStringLiteral(" is no longer protected by CorvaneVPN.");
        // Without a reset date the sentence ends where the first one did.
        if (!resetText.isEmpty())
            text += QStringLiteral(" ") + resetText + QStringLiteral(".");
        return {text, QStringLiteral("See Plans"), SnackbarAction::showPlans};
    }
    case ConnectBlocker::phoneRequired:
        return {
            QStringLiteral("Free needs a verified phone number on your profile. Add one in your profile."),
            QStringLiteral("Verify Phone"), SnackbarAction::openProfile};
    case ConnectBlocker::locationNotIncluded:
        return {QStringLiteral("Choose a location marked Free, or upgrade for every location."),
                QStringLiteral("See Plans"), SnackbarAction::showPlans};
    case ConnectBlocker::deviceLimit:
        return {QStringLiteral(
                    "Your plan's device slots are full. Remove a device you no longer use, then add this ") +
                    noun + QStringLiteral("."),
                QStringLiteral("Manage Devices"), SnackbarAction::manageDevices};
    case ConnectBlocker::noLocations:
        return {QStringLiteral("No location can take connections right now. Try again in a few minutes."),
                QStringLiteral("Check Again"), SnackbarAction::refresh};
    // visibleBlocker() filters this case out, but a caller that passes it directly still gets the
    // choose-a-location text below.
    case ConnectBlocker::noTarget:
        break;
    }
    return {QStringLiteral("Choose where to connect."), QStringLiteral("Choose location"),
            SnackbarAction::chooseLocationAfterDismiss};
}

QUrl networkSettingsURL() {
    return QUrl(QStringLiteral("settings://network"));
}

// ---- suspect Wi-Fi ------------------------------------------------------------------------------

std::optional<SuspectWiFiContent> suspectWiFiContent(const WiFiTrust& trust, const ConnectionState& state) {
    // One flag sets both the closing sentence and the value handed on with it, so the text can't
    // say "Connect" while the flag says the connection is up.
    const bool up = state.isActive();
    const QString tail =
        up ? QStringLiteral("CorvaneVPN is protecting you.") : QStringLiteral("Connect to stay private.");
    if (const auto* router = std::get_if<WiFiTrust::UnfamiliarRouter>(&trust.value))
        return SuspectWiFiContent{
            // A single arg() call fills the only placeholder, so a network name that itself
            // contains %1 is shown unchanged.
            QStringLiteral("This isn't the %1 you trusted").arg(router->network.ssid),
            QStringLiteral(
                "Same name, different router. It may be a copy of the network, or a new router of yours. ") +
                tail,
            !up, true};
    if (const auto* lost = std::get_if<WiFiTrust::LostSecurity>(&trust.value))
        return SuspectWiFiContent{
            lost->network.ssid + QStringLiteral(" has no password now"),
            QStringLiteral("It had one when you trusted it, so this may be a copy of the network. ") + tail,
            !up, false};
    // Every other trust result gives no warning.
    return std::nullopt;
}

// ---- connect button -----------------------------------------------------------------------------

QString connectButtonLabel(ConnectionState::Kind kind) {
    // While connecting or reconnecting the button already reads "Disconnect", as there is an
    // attempt under way to stop.
    return kind == ConnectionState::Kind::off || kind == ConnectionState::Kind::actionNeeded
               ? QStringLiteral("Connect")
               : QStringLiteral("Disconnect");
}

bool connectButtonSpins(ConnectionState::Kind kind) {
    return kind == ConnectionState::Kind::connecting || kind == ConnectionState::Kind::reconnecting;
}

// A snapshot always gets angle 0, so pictures of the screen don't depend on when they were taken.
double spinnerAngle(double seconds, bool snapshot) {
    if (snapshot)
        return 0;
    // One turn takes 1.2 seconds: 0.3 seconds gives 90 degrees, and so does 1.5, since the
    // remainder starts each turn afresh.
    return std::fmod(seconds, 1.2) / 1.2 * 360.0;
}

// ---- connection details -------------------------------------------------------------------------

std::optional<QString> exitIP(const AppModel& model) {
    // The result of the exit check wins over the address in the tunnel status, which is used only
    // while there is no check.
    if (model.exitCheck())
        return model.exitCheck()->ip;
    if (model.tunnelStatus() && model.tunnelStatus()->exitIP)
        return model.tunnelStatus()->exitIP;
    return std::nullopt;
}

std::optional<QString> internetProvider(const AppModel& model) {
    if (!model.target())
        return std::nullopt;
    // Only a target that is a dedicated IP has an id here; for other places no provider is named.
    const auto id = model.target()->dedicatedIPID();
    if (!id)
        return std::nullopt;
    for (const DedicatedIP& ip : model.dedicatedIPs()) {
        if (ip.id != *id)
            continue;
        // The provider is named only for a residential IP that is neither over its quota nor on
        // the shared fallback.
        if (!ip.isResidential() || ip.upstreamState == DedicatedIP::UpstreamState::quotaExceeded ||
            ip.upstreamState == DedicatedIP::UpstreamState::sharedFallback)
            return std::nullopt;
        return ip.isp;
    }
    // The target can hold an id that the list doesn't contain, and then no provider is shown.
    return std::nullopt;
}

// Fills in only what the model knows at the moment; the rest keeps the defaults of a new
// ConnectionDetailsContent.
ConnectionDetailsContent connectionDetailsContent(const AppModel& model) {
    ConnectionDetailsContent content;
    if (const auto* connected = model.connectionState().as<ConnectionState::Connected>())
        content.connectedSince = connected->since;
    content.showsTraffic = model.tunnelStatus().has_value();
    content.exitIP = exitIP(model);
    if (const auto& target = model.target())
        content.location = model.title(*target);
    content.internetProvider = internetProvider(model);
    const ProtectionModel& protection = model.protection();
    if (protection.hasDeviceProtection())
        content.protection = protectionValue(protection.isPaused(), protection.level());
    // Tested from left to right, so the access is looked into only when there is one. The
    // allowance is left out for anyone not on the free plan, even if the access carries one.
    if (model.isFree() && model.access() && model.access()->dataAllowance)
        content.allowance = *model.access()->dataAllowance;
    return content;
}

QString protectionValue(bool paused, PhishingProtection level) {
    return paused ? QStringLiteral("Paused") : title(level);
}

QString byteCountText(quint64 bytes, bool binary) {
    // Held at the largest signed 64-bit value, which reads 9.22 EB with base 1000 and 8 EB with
    // base 1024, so no unit beyond EB is needed.
    const quint64 held = std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()));
    if (held == 0)
        return QStringLiteral("Zero KB");
    const double base = binary ? 1024.0 : 1000.0;
    // Below one unit the exact count is given: 1000 bytes stay "1000 bytes" with base 1024 but
    // read "1 KB" with base 1000.
    if (held < quint64(base))
        return held == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(held);
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(held) / base;
    int unit = 0;
    // KB are shown whole, MB with one decimal and larger units with two, before trailing zeros are
    // cut.
    const auto decimals = [](int unit) { return unit == 0 ? 0 : unit == 1 ? 1 : 2; };
    // The unit is chosen after rounding: 1,048,575 bytes round to 1024 KB, which reads 1 MB.
    QString number = QString::number(value, 'f', decimals(unit));
    // Divides the unrounded value each time, so rounding errors don't add up: with base 1000,
    // 1,234,567,890 bytes pass through 1234.6 MB and end as 1.23 GB. The 5 is the last index of
    // units and has to grow with it.
    while (number.toDouble() >= base && unit < 5) {
        value /= base;
        ++unit;
        number = QString::number(value, 'f', decimals(unit));
    }
    // Zeros are cut only after a decimal point, otherwise 100 KB would turn into 1 KB. "2.50"
    // becomes "2.5", and "3.00" loses its point as well.
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

// A negative time, as when the start lies ahead of the clock, reads 00:00:00.
QString elapsedText(qint64 seconds) {
    if (seconds < 0)
        seconds = 0;
    // 3725 seconds read 01:02:05. Hours don't roll over into days, and two digits is only their
    // least width: 360,000 seconds read 100:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace corvane
