/*
 * Turns values from the model into the texts, help lines and buttons of the settings rows. The
 * functions keep no state between calls: a nullopt result means that the row lacks that part, and
 * a RowAction only describes what its button leads to, leaving the opening to the caller. Plan,
 * team and two-factor rows get their text and their action from separate functions, so a new case
 * has to be thought through in both. A device's status and help turn on the same permission flag,
 * and a trusted network's detail and help on the same check.
 */
#include "Screens/Settings/SettingsDecisions.h"

#include "Locale/DateFormat.h"
#include "Locale/RelativeTime.h"
#include "Locale/TextCase.h"
#include "TrustedNetworks/TrustedNetwork.h"

#include <QCoreApplication>

namespace corvane::SettingsDecisions {

namespace {

// Looks texts up under the context SettingsView. With another context or a reworded source text
// the lookup finds no translation, and Qt shows the source text itself.
QString tr(const char* text) {
    return QCoreApplication::translate("SettingsView", text);
}

// There is no default label, so a compiler that checks switches over enums can point out a role
// added later. Member leaves the switch to share the final return with values outside the listed
// roles.
QString roleName(Team::Role role) {
    switch (role) {
    case Team::Role::owner:
        return QStringLiteral("Owner");
    case Team::Role::admin:
        return QStringLiteral("Admin");
    case Team::Role::member:
        break;
    }
    return QStringLiteral("Member");
}

// Doubles as a key: notificationSettingsError compares it with the whole error text, so a load
// error shows on the tab only while both wordings are equal to the letter.
const QString kSettingsLoadFailed = QStringLiteral("Couldn't load your notification settings.");

} // namespace

bool showsHideDataUsage(bool isFree) {
    return isFree;
}

QString loginItemFailure() {
    return tr("Couldn't change whether CorvaneVPN opens at login. Try again.");
}

QString wifiProblemText(WiFiProblem problem) {
    if (problem == WiFiProblem::notOnWiFi)
        return tr("This computer isn't on Wi-Fi.");
    return tr("This network has no password, so it can't be trusted. Anyone can make a hotspot with the same "
              "name.");
}

QString stayConnectedDetail(bool isFree) {
    return isFree
               ? tr("On paid plans.")
               : tr("Reconnects by itself after sleep, network changes and drops, except on trusted Wi-Fi.");
}

QString localNetworkDetail(bool killSwitch) {
    return killSwitch ? tr("Printers, screen casting and file sharing keep working while connected.")
                      : tr("Always allowed while the kill switch is off.");
}

QString trustedNetworkDetail(const TrustedNetwork& network) {
    if (network.needsDetails())
        return tr("Added by name, router not checked");
    // One bssid gives "1 router" and three give "3 routers". The date part is left off when no
    // date was stored.
    QString text = network.bssids.size() == 1 ? tr("1 router") : tr("%1 routers").arg(network.bssids.size());
    if (network.addedAt)
        text += tr(" · added %1").arg(locale::formatDate(*network.addedAt, u"yMMMd"));
    return text;
}

std::optional<QString> trustedNetworkHelp(const TrustedNetwork& network) {
    if (!network.needsDetails())
        return std::nullopt;
    return tr("Added by name. Remove it, join it and trust it again to check its router.");
}

// Active access outranks a lapsed subscription, which counts only when access is missing or
// inactive. Plan name Pro from a team called Design gives "Pro · through Design"; active access
// without a plan name starts with "Active".
QString planText(const std::optional<Access>& access, const std::optional<Subscription>& subscription,
                 const std::optional<Subscription>& lapsed) {
    if (access && access->active) {
        const QString text = access->planName.value_or(QStringLiteral("Active"));
        // A team source wins over an App Store subscription held at the same time. Without a team
        // name this check fails, and the App Store suffix can still be added.
        if (access->source == Access::Source::team && access->teamName)
            return text + QStringLiteral(" · through ") + *access->teamName;
        if (subscription && subscription->isAppStore)
            return text + QStringLiteral(" · App Store");
        return text;
    }
    if (lapsed)
        return locale::capitalizedWords(lapsed->planCode) + QStringLiteral(" · ended");
    return QStringLiteral("No active plan");
}

// The order of the checks picks the button. An App Store subscription ends the search first,
// active or not, so it never leads to the billing or plans sheet.
std::optional<RowAction> planAction(const std::optional<Subscription>& subscription, bool accessActive,
                                    bool isFree, const std::optional<Subscription>& lapsed) {
    if (subscription && subscription->isAppStore)
        return std::nullopt;
    if (subscription && subscription->isActive())
        return RowAction{QStringLiteral("Billing"), PresentSheet{MacSheet::billing()}};
    // Reached without an active subscription, so paid access here comes from elsewhere and gets no
    // button. Free access and no access both go on to the plans sheet.
    if (accessActive && !isFree)
        return std::nullopt;
    return RowAction{lapsed ? QStringLiteral("Renew") : QStringLiteral("See Plans"),
                     PresentSheet{MacSheet::plans()}};
}

QString teamLabel(const QList<Team>& teams) {
    return teams.size() == 1 ? QStringLiteral("Team") : QStringLiteral("Teams");
}

// A single team shows its name and role, as in "Design · Admin"; three teams show "3 teams".
std::optional<QString> teamText(const QList<Team>& teams) {
    if (teams.isEmpty())
        return std::nullopt;
    if (teams.size() == 1)
        return teams.first().name + QStringLiteral(" · ") + roleName(teams.first().role);
    return QStringLiteral("%1 teams").arg(teams.size());
}

// Only a single team can open its own sheet, titled by the person's role in it. Several teams, and
// an empty list too, lead to the user screen.
RowAction teamAction(const QList<Team>& teams) {
    if (teams.size() == 1) {
        const Team& team = teams.first();
        return {team.role == Team::Role::member ? QStringLiteral("View") : QStringLiteral("Manage"),
                PresentSheet{MacSheet::team(team)}};
    }
    return {QStringLiteral("View"), OpenDestination{NotificationDestination::screen(Screen::user)}};
}

QString twoFactorText(const std::optional<MfaOverview>& mfa) {
    return mfa && mfa->enabled ? QStringLiteral("On") : QStringLiteral("Off");
}

// Tells a missing overview from a disabled one: without the overview there is no button, so setup
// isn't offered before the state is known.
std::optional<RowAction> twoFactorAction(const std::optional<MfaOverview>& mfa) {
    if (!mfa)
        return std::nullopt;
    if (mfa->enabled)
        return RowAction{QStringLiteral("Manage"),
                         OpenDestination{NotificationDestination::account(AccountPage::security)}};
    return RowAction{QStringLiteral("Set Up"), SetUpTwoFactor{}};
}

QString devicesText(qint64 used, qint64 limit) {
    return QStringLiteral("%1 of %2 in use").arg(used).arg(limit);
}

std::optional<QString> notificationSettingsError(const std::optional<QString>& saveFailure,
                                                 const std::optional<QString>& error) {
    if (saveFailure)
        return saveFailure;
    if (error && *error == kSettingsLoadFailed)
        return error;
    return std::nullopt;
}

QString deviceName(const PushInstallation& installation) {
    return installation.isCurrent ? installation.label + tr(" (this computer)") : installation.label;
}

QString deviceStatus(const PushInstallation& installation, const QDateTime& now) {
    // Tested before the time, so a blocked device shows no last use, however recent.
    if (!installation.osPermission)
        return tr("Off in its settings");
    return tr("Used %1").arg(
        locale::formatRelativeTime(installation.lastSeenAt, now, locale::RelativePresentation::named));
}

std::optional<QString> deviceHelp(const PushInstallation& installation) {
    if (installation.osPermission)
        return std::nullopt;
    return tr("Notifications are off for CorvaneVPN in that device's settings.");
}

} // namespace corvane::SettingsDecisions
