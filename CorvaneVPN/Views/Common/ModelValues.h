/*
 * Pairs ways of reading a model, either a getter or a small lambda, with the signals that tell a
 * page to read again. A page takes these constants through its `PageReads`, so the signals listed
 * beside a getter are the whole promise: an input whose signal isn't listed can change without the
 * page hearing of it. A plain value names one signal, while a derived one names the signals of its
 * inputs and reaches a sub-model's signal with `via`, which takes the accessor first. Each
 * namespace is bound to one model class, and a page needs an object of that class to read its
 * values.
 */
#pragma once

#include "Kit/Support/PageReads.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"
#include "Security/StepUpFlow.h"
#include "Security/TwoFactorSetupFlow.h"
#include "SignIn/SignInFlow.h"
#include "SmartLocation/SmartLocationModel.h"

namespace corvane {

// The models' values that pages read through their `PageReads`, each with what announces its
// change. A value derived from others names all their signals here, once.
namespace AppValues {

// `inline` gives each constant a single definition across all the sources that include this
// header, and `constexpr` has it built at compile time, so there is no start-up order between
// sources to mind.
inline constexpr auto phase = observed(&AppModel::phase, &AppModel::phaseChanged);
inline constexpr auto user = observed(&AppModel::user, &AppModel::userChanged);
inline constexpr auto deviceID = observed(&AppModel::deviceID, &AppModel::deviceIDChanged);
inline constexpr auto referral = observed(&AppModel::referral, &AppModel::referralChanged);
inline constexpr auto sessionEndReason =
    observed(&AppModel::sessionEndReason, &AppModel::sessionEndReasonChanged);
inline constexpr auto subscription = observed(&AppModel::subscription, &AppModel::subscriptionChanged);
inline constexpr auto access = observed(&AppModel::access, &AppModel::accessChanged);
// `isFree` and `accessActive` name no signal of their own: both follow `accessChanged`, as
// `access` does, so one change of access refreshes a page whichever of the three it reads.
inline constexpr auto isFree = observed(&AppModel::isFree, &AppModel::accessChanged);
inline constexpr auto accessActive = observed(&AppModel::accessActive, &AppModel::accessChanged);
// Needs both signals, since the access and the subscription are announced apart. With one alone, a
// page could go on showing a lapse after the other input had changed.
inline constexpr auto lapsedSubscription =
    observed(&AppModel::lapsedSubscription, &AppModel::accessChanged, &AppModel::subscriptionChanged);
inline constexpr auto teams = observed(&AppModel::teams, &AppModel::teamsChanged);
inline constexpr auto teamMembers = observed(&AppModel::teamMembers, &AppModel::teamMembersChanged);
// The failure has a signal apart from the list's. A page must read both this and `teamMembers` to
// tell a team with nobody to show from a list that couldn't be loaded.
inline constexpr auto teamMembersFailed =
    observed(&AppModel::teamMembersFailed, &AppModel::teamMembersFailedChanged);
// The access is an input beside the fetched list, so a page reads the locations again when the
// access changes even though nothing new was fetched.
inline constexpr auto locations =
    observed(&AppModel::locations, &AppModel::fetchedLocationsChanged, &AppModel::accessChanged);
inline constexpr auto dedicatedIPs = observed(&AppModel::dedicatedIPs, &AppModel::dedicatedIPsChanged);
inline constexpr auto devices = observed(&AppModel::devices, &AppModel::devicesChanged);
// Depends on the device list and on this computer's ID. If the ID changes while the list stays as
// it is, `deviceIDChanged` is the only one of the two signals to tell the page.
inline constexpr auto thisDevice =
    observed(&AppModel::thisDevice, &AppModel::devicesChanged, &AppModel::deviceIDChanged);
inline constexpr auto mfa = observed(&AppModel::mfa, &AppModel::mfaChanged);
inline constexpr auto recoveryCodeSetSize =
    observed(&AppModel::recoveryCodeSetSize, &AppModel::recoveryCodeSetSizeChanged);
inline constexpr auto sessions = observed(&AppModel::sessions, &AppModel::sessionsChanged);
inline constexpr auto dataExport = observed(&AppModel::dataExport, &AppModel::dataExportChanged);
inline constexpr auto updater = observed(&AppModel::updater, &AppModel::updaterChanged);
// Announced by `machineChanged`, which `protection` and `pausedUntil` below also list, so that
// they follow the connection without watching this value.
inline constexpr auto connectionState = observed(&AppModel::connectionState, &AppModel::machineChanged);
inline constexpr auto target = observed(&AppModel::target, &AppModel::targetChanged);
inline constexpr auto switchFailure = observed(&AppModel::switchFailure, &AppModel::switchFailureChanged);
inline constexpr auto exitCheck = observed(&AppModel::exitCheck, &AppModel::exitCheckChanged);
// A page that reads this is refreshed at the pace of the tunnel's reports, so it suits a small
// part of a page better than one that is costly to rebuild. `connectionState` is enough where only
// the state of the connection matters.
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

inline constexpr auto awaitingApproval =
    observed(&AppModel::awaitingApproval, &AppModel::awaitingApprovalChanged);
// `loadError` and `refreshError` are separate values with a signal each; a page that shows both
// has to read both, as neither signal stands for the other.
inline constexpr auto loadError = observed(&AppModel::loadError, &AppModel::loadErrorChanged);
inline constexpr auto refreshError = observed(&AppModel::refreshError, &AppModel::refreshErrorChanged);
inline constexpr auto refreshing = observed(&AppModel::refreshing, &AppModel::refreshingChanged);
inline constexpr auto suspectWiFi = observed(&AppModel::suspectWiFi, &AppModel::suspectWiFiChanged);
// Until when phishing protection is paused: the tunnel's pause while connected, else the one asked for.
inline constexpr auto pausedUntil = observed(
    [](const AppModel& model) { return model.protection().pausedUntil(); }, &AppModel::machineChanged,
    &AppModel::tunnelStatusChanged, via(&AppModel::protection, &ProtectionModel::requestedPauseChanged));

// The places there are to choose, each capacity the free pool's on the free tier.
inline constexpr auto connectableLocations =
    observed(&AppModel::connectableLocations, &AppModel::fetchedLocationsChanged, &AppModel::accessChanged);
// Lists the same two signals as `connectableLocations`, so a page that shows the list and marks
// the best place in it refreshes both on the same changes.
inline constexpr auto bestFreeLocation =
    observed(&AppModel::bestFreeLocation, &AppModel::fetchedLocationsChanged, &AppModel::accessChanged);
// The free allowance, unless hidden on request.
inline constexpr auto visibleAllowance =
    observed(&AppModel::visibleAllowance, &AppModel::accessChanged,
             via(&AppModel::preferences, &Preferences::hideDataUsageChanged));

// The smart location's readings: its last choice (and the line that tells it), the latencies
// measured, and a faster place offered while up.
inline constexpr auto smartChoice = observed(
    [](const AppModel& model) -> const std::optional<SmartLocationModel::Choice>& {
        // The lambda's declared reference type matters: without it the return type would be
        // deduced as a plain value, and each read would copy the optional. It also needs
        // `lastChoice` to return a reference itself, since a reference to a temporary would
        // dangle.
        return model.smartLocation().lastChoice();
    },
    via(&AppModel::smartLocation, &SmartLocationModel::lastChoiceChanged));
// Hangs on the same signal as `smartChoice`, so the line and the choice are refreshed together.
// With no declared return type, this lambda hands the line over by value.
inline constexpr auto smartSubtitle =
    observed([](const AppModel& model) { return model.smartLocation().subtitle(); },
             via(&AppModel::smartLocation, &SmartLocationModel::lastChoiceChanged));
inline constexpr auto latencies = observed(
    [](const AppModel& model) -> const SmartLocationModel::Latencies& {
        // Declared as a reference for the same reason as the last choice: a deduced type would
        // copy the whole set of latencies at each read.
        return model.smartLocation().latencies();
    },
    via(&AppModel::smartLocation, &SmartLocationModel::latenciesChanged));
inline constexpr auto fasterLocation = observed(
    [](const AppModel& model) -> const std::optional<Location>& {
        // The optional may be empty, so a page must test it before using the place inside. The
        // signal below is the only one it follows, so a change of target or of locations reaches
        // the page only if the smart location's model announces it.
        return model.smartLocation().fasterLocation();
    },
    via(&AppModel::smartLocation, &SmartLocationModel::fasterLocationChanged));

// The chosen place: its name, where it is (a smart target's by its last choice) and its IP's line.
inline constexpr auto targetTitle = observed(
    [](const AppModel& model) {
        // The target is tested before it is dereferenced, as there may be none. The explicit
        // `std::optional<QString>` is needed because both arms of the conditional must share a
        // type, and a bare `QString` and `std::nullopt` have none in common.
        return model.target() ? std::optional<QString>(model.title(*model.target())) : std::nullopt;
    },
    &AppModel::targetChanged, &AppModel::fetchedLocationsChanged, &AppModel::accessChanged);
// Empty in two cases: with no target, and when `location` finds no place for the one there is. No
// wrapper is needed, unlike in `targetTitle`, because `location` already returns an optional. The
// signal of the last choice covers a smart target that settles on another place: the target itself
// stays the same, so `targetChanged` need not come.
inline constexpr auto targetLocation = observed(
    [](const AppModel& model) { return model.target() ? model.location(*model.target()) : std::nullopt; },
    &AppModel::targetChanged, &AppModel::fetchedLocationsChanged, &AppModel::accessChanged,
    via(&AppModel::smartLocation, &SmartLocationModel::lastChoiceChanged));
inline constexpr auto targetIPLabel = observed(
    [](const AppModel& model) {
        // Of the three values made from the target, this one alone lists `dedicatedIPsChanged`: a
        // change among the dedicated IPs refreshes the IP's line but not the name or the place. A
        // getter that starts to use a new input needs that input's signal added to its own list,
        // as the three lists are kept separately.
        return model.target() ? std::optional<QString>(model.ipLabel(*model.target())) : std::nullopt;
    },
    &AppModel::targetChanged, &AppModel::dedicatedIPsChanged, &AppModel::fetchedLocationsChanged,
    &AppModel::accessChanged, via(&AppModel::smartLocation, &SmartLocationModel::lastChoiceChanged));

// What the account may buy or claim.
inline constexpr auto canBuyDedicatedIP =
    observed(&AppModel::canBuyDedicatedIP, &AppModel::subscriptionChanged, &AppModel::teamsChanged);
// A claimed IP shows up among the dedicated IPs, so `dedicatedIPsChanged` lets a page drop the
// offer even when the subscription itself hasn't changed.
inline constexpr auto plusIPUnclaimed =
    observed(&AppModel::plusIPUnclaimed, &AppModel::subscriptionChanged, &AppModel::dedicatedIPsChanged);
inline constexpr auto addonAwaitingLocation =
    observed(&AppModel::addonAwaitingLocation, &AppModel::subscriptionChanged);

} // namespace AppValues

namespace PreferenceValues {

// These are read from a `Preferences` object, not from `AppModel`. A value of the application
// model that depends on a preference reaches the signal through `via`, as `visibleAllowance` does.
inline constexpr auto killSwitch = observed(&Preferences::killSwitch, &Preferences::killSwitchChanged);
inline constexpr auto showRecentBlocks =
    observed(&Preferences::showRecentBlocks, &Preferences::showRecentBlocksChanged);
inline constexpr auto betaUpdates = observed(&Preferences::betaUpdates, &Preferences::betaUpdatesChanged);
// The same signal drives `AppValues::visibleAllowance`, so one flip of this setting refreshes both
// the control that shows it and the pages that show the allowance.
inline constexpr auto hideDataUsage =
    observed(&Preferences::hideDataUsage, &Preferences::hideDataUsageChanged);
inline constexpr auto showInMenuBar =
    observed(&Preferences::showInMenuBar, &Preferences::showInMenuBarChanged);
inline constexpr auto favouriteLocations =
    observed(&Preferences::favouriteLocations, &Preferences::favouriteLocationsChanged);
inline constexpr auto pinnedDedicatedIPs =
    observed(&Preferences::pinnedDedicatedIPs, &Preferences::pinnedDedicatedIPsChanged);
inline constexpr auto recents = observed(&Preferences::recents, &Preferences::recentsChanged);
inline constexpr auto trustedNetworkList =
    observed(&Preferences::trustedNetworkList, &Preferences::trustedNetworkListChanged);

} // namespace PreferenceValues

namespace NotificationValues {

// These are the notification model's own preferences, not the `Preferences` object that the
// namespace above reads.
inline constexpr auto preferences =
    observed(&NotificationsModel::preferences, &NotificationsModel::preferencesChanged);
inline constexpr auto installations =
    observed(&NotificationsModel::installations, &NotificationsModel::installationsChanged);
// Kept apart from `error`, with a signal of its own: a page that reads only one of them isn't told
// of the other.
inline constexpr auto saveFailure =
    observed(&NotificationsModel::saveFailure, &NotificationsModel::saveFailureChanged);
inline constexpr auto error = observed(&NotificationsModel::error, &NotificationsModel::errorChanged);
inline constexpr auto unread = observed(&NotificationsModel::unread, &NotificationsModel::unreadChanged);
// `items`, `hasMore` and `loading` are announced separately. A list that grows on request needs
// all three, since new items may arrive while `hasMore` stays the same.
inline constexpr auto items = observed(&NotificationsModel::items, &NotificationsModel::itemsChanged);
inline constexpr auto hasMore = observed(&NotificationsModel::hasMore, &NotificationsModel::hasMoreChanged);
inline constexpr auto loading = observed(&NotificationsModel::loading, &NotificationsModel::loadingChanged);
inline constexpr auto permission =
    observed(&NotificationsModel::permission, &NotificationsModel::permissionChanged);

} // namespace NotificationValues

// The protection model's own values, for views given only that model; what it derives from the
// application model's context is read through AppValues::protection.
namespace ProtectionValues {

// None of the three signals in this namespace is listed by `AppValues::protection`, so a page that
// reads only that value isn't told when the recent blocks change, load or fail.
inline constexpr auto recentBlocks =
    observed(&ProtectionModel::recentBlocks, &ProtectionModel::recentBlocksChanged);
inline constexpr auto loadingRecentBlocks =
    observed(&ProtectionModel::loadingRecentBlocks, &ProtectionModel::loadingRecentBlocksChanged);
inline constexpr auto recentBlocksError =
    observed(&ProtectionModel::recentBlocksError, &ProtectionModel::recentBlocksErrorChanged);

} // namespace ProtectionValues

// The billing model's values. What it derives from the account (its currency, the cards in it)
// follows AppValues::subscription and AppValues::user as well.
namespace BillingValues {

inline constexpr auto plans = observed(&BillingModel::plans, &BillingModel::plansChanged);
inline constexpr auto addons = observed(&BillingModel::addons, &BillingModel::addonsChanged);
// `cards` is overloaded, so its bare address would be ambiguous. `qConstOverload<>` picks the
// const overload without parameters, the one that can be called on a const model.
inline constexpr auto cards = observed(qConstOverload<>(&BillingModel::cards), &BillingModel::cardsChanged);
inline constexpr auto invoices = observed(&BillingModel::invoices, &BillingModel::invoicesChanged);
inline constexpr auto invoicePages =
    observed(&BillingModel::invoicePages, &BillingModel::invoicePagesChanged);
inline constexpr auto webPayments = observed(&BillingModel::webPayments, &BillingModel::webPaymentsChanged);
inline constexpr auto teamsBilling =
    observed(&BillingModel::teamsBilling, &BillingModel::teamsBillingChanged);
inline constexpr auto invitations = observed(&BillingModel::invitations, &BillingModel::invitationsChanged);
inline constexpr auto status = observed(&BillingModel::status, &BillingModel::statusChanged);
// Separate from `AppValues::loadError`, which has the same name but follows the application model.
inline constexpr auto loadError = observed(&BillingModel::loadError, &BillingModel::loadErrorChanged);

} // namespace BillingValues

namespace SignInValues {

inline constexpr auto step = observed(&SignInFlow::step, &SignInFlow::stepChanged);
inline constexpr auto method = observed(&SignInFlow::method, &SignInFlow::methodChanged);
inline constexpr auto methods = observed(&SignInFlow::methods, &SignInFlow::methodsChanged);
inline constexpr auto email = observed(&SignInFlow::email, &SignInFlow::emailChanged);
inline constexpr auto code = observed(&SignInFlow::code, &SignInFlow::codeChanged);
inline constexpr auto secondCode = observed(&SignInFlow::secondCode, &SignInFlow::secondCodeChanged);
inline constexpr auto firstName = observed(&SignInFlow::firstName, &SignInFlow::firstNameChanged);
inline constexpr auto lastName = observed(&SignInFlow::lastName, &SignInFlow::lastNameChanged);
inline constexpr auto error = observed(&SignInFlow::error, &SignInFlow::errorChanged);
inline constexpr auto resendAt = observed(&SignInFlow::resendAt, &SignInFlow::resendAtChanged);
inline constexpr auto busy = observed(&SignInFlow::busy, &SignInFlow::busyChanged);
inline constexpr auto waitingFor = observed(&SignInFlow::waitingFor, &SignInFlow::waitingForChanged);
// Derived from the address and the busy flag, so both signals are listed: an edit of the address
// and the start or end of a request each refresh it.
inline constexpr auto canSendCode =
    observed(&SignInFlow::canSendCode, &SignInFlow::emailChanged, &SignInFlow::busyChanged);
// Follows the two name fields only. A page whose button must also react to a request under way has
// to read `busy` beside it.
inline constexpr auto canSubmitName =
    observed(&SignInFlow::canSubmitName, &SignInFlow::firstNameChanged, &SignInFlow::lastNameChanged);

} // namespace SignInValues

// The step-up flow's values. The methods it offers come from the account: a view over the
// application model reads them with AppValues::user and AppValues::mfa.
namespace StepUpValues {

inline constexpr auto code = observed(&StepUpFlow::code, &StepUpFlow::codeChanged);
inline constexpr auto error = observed(&StepUpFlow::error, &StepUpFlow::errorChanged);
inline constexpr auto method = observed(&StepUpFlow::method, &StepUpFlow::methodChanged);
inline constexpr auto sentTo = observed(&StepUpFlow::sentTo, &StepUpFlow::sentToChanged);
inline constexpr auto busy = observed(&StepUpFlow::busy, &StepUpFlow::busyChanged);

} // namespace StepUpValues

namespace TwoFactorSetupValues {

// The names match those of the step-up flow, but the class of the getter is part of each constant,
// so the two sets can't stand in for one another.
inline constexpr auto code = observed(&TwoFactorSetupFlow::code, &TwoFactorSetupFlow::codeChanged);
inline constexpr auto error = observed(&TwoFactorSetupFlow::error, &TwoFactorSetupFlow::errorChanged);
inline constexpr auto busy = observed(&TwoFactorSetupFlow::busy, &TwoFactorSetupFlow::busyChanged);

} // namespace TwoFactorSetupValues

} // namespace corvane
