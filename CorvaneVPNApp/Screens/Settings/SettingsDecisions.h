#pragma once

#include "Billing/MacSheet.h"
#include "Notifications/NotificationDestination.h"

#include "Models/Account/Access.h"
#include "Models/Account/Subscription.h"
#include "Models/Notifications/Push.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/Teams/Team.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace corvane {

struct TrustedNetwork;

// What the settings tabs show, decided from the model's values.
namespace SettingsDecisions {

// ---- general ----
bool showsHideDataUsage(bool isFree);
// Shown when the login item could not be changed; the checkbox then shows the real state.
QString loginItemFailure();

// ---- network ----
enum class WiFiProblem { notOnWiFi, openNetwork };
QString wifiProblemText(WiFiProblem problem);
QString stayConnectedDetail(bool isFree);
QString localNetworkDetail(bool killSwitch);
// "2 routers · added Mar 5, 2026", or the warning of a network trusted by name only.
QString trustedNetworkDetail(const TrustedNetwork& network);
std::optional<QString> trustedNetworkHelp(const TrustedNetwork& network);

// ---- notifications ----
// The tab's own error line: a failed save, else a failed load of these settings; an error the
// inbox left behind is not this tab's.
std::optional<QString> notificationSettingsError(const std::optional<QString>& saveFailure,
                                                 const std::optional<QString>& error);
QString deviceName(const PushInstallation& installation);
// "Used 3 hours ago", or "Off in its settings" when the device's system blocks notifications.
QString deviceStatus(const PushInstallation& installation, const QDateTime& now);
std::optional<QString> deviceHelp(const PushInstallation& installation);

// ---- account ----
// A row's button: its title and where it leads.
struct OpenDestination {
    NotificationDestination destination;
    bool operator==(const OpenDestination&) const = default;
};
struct PresentSheet {
    MacSheet sheet;
    bool operator==(const PresentSheet&) const = default;
};
struct SetUpTwoFactor {
    bool operator==(const SetUpTwoFactor&) const = default;
};
struct RowAction {
    QString title;
    std::variant<OpenDestination, PresentSheet, SetUpTwoFactor> effect;
    bool operator==(const RowAction&) const = default;
};

QString planText(const std::optional<Access>& access, const std::optional<Subscription>& subscription,
                 const std::optional<Subscription>& lapsed);
std::optional<RowAction> planAction(const std::optional<Subscription>& subscription, bool accessActive,
                                    bool isFree, const std::optional<Subscription>& lapsed);
QString teamLabel(const QList<Team>& teams);
std::optional<QString> teamText(const QList<Team>& teams);
RowAction teamAction(const QList<Team>& teams);
QString twoFactorText(const std::optional<MfaOverview>& mfa);
std::optional<RowAction> twoFactorAction(const std::optional<MfaOverview>& mfa);
QString devicesText(qint64 used, qint64 limit);

} // namespace SettingsDecisions

} // namespace corvane
