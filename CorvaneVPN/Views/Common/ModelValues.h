#pragma once

#include "Kit/Support/PageReads.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"

namespace corvane {

// The models' values that pages read through their `PageReads`, each with what announces its
// change. A value derived from others names all their signals here, once.
namespace AppValues {

inline constexpr auto phase = observed(&AppModel::phase, &AppModel::phaseChanged);
inline constexpr auto user = observed(&AppModel::user, &AppModel::userChanged);
inline constexpr auto subscription = observed(&AppModel::subscription, &AppModel::subscriptionChanged);
inline constexpr auto access = observed(&AppModel::access, &AppModel::accessChanged);
inline constexpr auto isFree = observed(&AppModel::isFree, &AppModel::accessChanged);
inline constexpr auto accessActive = observed(&AppModel::accessActive, &AppModel::accessChanged);
inline constexpr auto lapsedSubscription =
    observed(&AppModel::lapsedSubscription, &AppModel::accessChanged, &AppModel::subscriptionChanged);
inline constexpr auto teams = observed(&AppModel::teams, &AppModel::teamsChanged);
inline constexpr auto teamMembers = observed(&AppModel::teamMembers, &AppModel::teamMembersChanged);
inline constexpr auto teamMembersFailed =
    observed(&AppModel::teamMembersFailed, &AppModel::teamMembersFailedChanged);
inline constexpr auto locations =
    observed(&AppModel::locations, &AppModel::fetchedLocationsChanged, &AppModel::accessChanged);
inline constexpr auto dedicatedIPs = observed(&AppModel::dedicatedIPs, &AppModel::dedicatedIPsChanged);
inline constexpr auto devices = observed(&AppModel::devices, &AppModel::devicesChanged);
inline constexpr auto thisDevice =
    observed(&AppModel::thisDevice, &AppModel::devicesChanged, &AppModel::deviceIDChanged);
inline constexpr auto mfa = observed(&AppModel::mfa, &AppModel::mfaChanged);
inline constexpr auto recoveryCodeSetSize =
    observed(&AppModel::recoveryCodeSetSize, &AppModel::recoveryCodeSetSizeChanged);
inline constexpr auto sessions = observed(&AppModel::sessions, &AppModel::sessionsChanged);
inline constexpr auto dataExport = observed(&AppModel::dataExport, &AppModel::dataExportChanged);
inline constexpr auto updater = observed(&AppModel::updater, &AppModel::updaterChanged);
inline constexpr auto connectionState = observed(&AppModel::connectionState, &AppModel::machineChanged);
inline constexpr auto target = observed(&AppModel::target, &AppModel::targetChanged);
inline constexpr auto exitCheck = observed(&AppModel::exitCheck, &AppModel::exitCheckChanged);
inline constexpr auto tunnelStatus = observed(&AppModel::tunnelStatus, &AppModel::tunnelStatusChanged);
// Made of the access, this computer's registration, the chosen place and what there is to choose.
inline constexpr auto connectBlocker =
    observed(&AppModel::connectBlocker, &AppModel::accessChanged, &AppModel::deviceIDChanged,
             &AppModel::devicesChanged, &AppModel::targetChanged, &AppModel::fetchedLocationsChanged,
             &AppModel::dedicatedIPsChanged);

// The protection model, whose answers are built from its own state and the application model's
// context (the device, the access, the connection). The tunnel's status comes every second while
// traffic flows; a page that shows what depends on it watches it itself, filtered.
inline constexpr auto protection =
    observed(&AppModel::protection, &AppModel::devicesChanged, &AppModel::deviceIDChanged,
             &AppModel::accessChanged, &AppModel::subscriptionChanged, &AppModel::machineChanged,
             via(&AppModel::protection, &ProtectionModel::pendingAdFilterChanged),
             via(&AppModel::protection, &ProtectionModel::pendingLevelChanged),
             via(&AppModel::protection, &ProtectionModel::requestedPauseChanged),
             via(&AppModel::protection, &ProtectionModel::savingChanged),
             via(&AppModel::protection, &ProtectionModel::plansChanged),
             via(&AppModel::protection, &ProtectionModel::adFilterRefusedChanged));

} // namespace AppValues

namespace PreferenceValues {

inline constexpr auto killSwitch = observed(&Preferences::killSwitch, &Preferences::killSwitchChanged);
inline constexpr auto showRecentBlocks =
    observed(&Preferences::showRecentBlocks, &Preferences::showRecentBlocksChanged);
inline constexpr auto betaUpdates = observed(&Preferences::betaUpdates, &Preferences::betaUpdatesChanged);

} // namespace PreferenceValues

namespace NotificationValues {

inline constexpr auto preferences =
    observed(&NotificationsModel::preferences, &NotificationsModel::preferencesChanged);
inline constexpr auto installations =
    observed(&NotificationsModel::installations, &NotificationsModel::installationsChanged);
inline constexpr auto saveFailure =
    observed(&NotificationsModel::saveFailure, &NotificationsModel::saveFailureChanged);
inline constexpr auto error = observed(&NotificationsModel::error, &NotificationsModel::errorChanged);
inline constexpr auto unread = observed(&NotificationsModel::unread, &NotificationsModel::unreadChanged);

} // namespace NotificationValues

} // namespace corvane
