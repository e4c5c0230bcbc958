/*
 * Maps each operation identifier to its name, HTTP method and path template, all at compile time.
 * The enumerators count up from zero and serve as indexes into operationTable, so operationInfo
 * finds a row without a search. That works only while both keep the same order, which
 * tableIsConsistent proves in a static assertion together with the number of path parameters. The
 * enumeration's raw values are built from the same rows, so an operation's name is written once as
 * a string and serves both lookups.
 */
#pragma once

#include "Coding/RawValue.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace corvane::api {

// Every operation of the service API, in the order of APIProtocol. The raw value is the operation
// identifier that travels with each request through the middlewares, which choose their
// behaviour by it.
enum class OperationID {
    // The first enumerator is 0 and none sets a value, so each one's number is its position and
    // also its row in operationTable. Inserting or moving one shifts those after it, and the rows
    // must shift with it.
    completeAppleSignIn,
    startWebHandoff,
    logout,
    beginPasskeyAssertion,
    verifyMfa,
    startAppleWebSignIn,
    completeAppleWebSignIn,
    startGoogleSignIn,
    completeGoogleSignIn,
    requestOtp,
    refreshSession,
    verifyOtp,
    createCheckout,
    getCheckout,
    confirmCheckout,
    listDedicatedIps,
    leaseDedicatedIp,
    getDedicatedIp,
    updateDedicatedIpAccess,
    releaseDedicatedIp,
    // This and leaveSharedFallback share one path template and differ only in the HTTP method of
    // their rows, POST and DELETE.
    useSharedFallback,
    leaveSharedFallback,
    listDevices,
    registerDevice,
    updateDevice,
    removeDevice,
    issueDeviceConfig,
    issueDeviceConfigToken,
    getDevicePlacement,
    listInvoices,
    downloadInvoicePdf,
    getExitIp,
    listLocations,
    warmLocation,
    getMe,
    updateMe,
    deleteMe,
    getAccess,
    getDataExport,
    requestDataExport,
    downloadDataExport,
    listInvitations,
    acceptInvitation,
    declineInvitation,
    getMfa,
    registerPasskey,
    beginPasskeyRegistration,
    regenerateRecoveryCodes,
    startTotpEnrolment,
    confirmTotpEnrolment,
    removeMfaFactor,
    verifyPhone,
    getReferral,
    claimReferral,
    listSessions,
    // Takes no path parameter and works on "/me/sessions" as a whole; revokeSession below names a
    // single session in its path.
    revokeOtherSessions,
    revokeSession,
    listNotifications,
    markNotificationsRead,
    getUnreadNotificationCount,
    dismissNotification,
    markNotificationRead,
    listPaymentMethods,
    removePaymentMethod,
    setDefaultPaymentMethod,
    listPlans,
    listAddons,
    listPushInstallations,
    registerPushInstallation,
    updatePushInstallation,
    removePushInstallation,
    getServiceStatus,
    getSubscription,
    removeAddon,
    syncAppStoreTransaction,
    cancelSubscription,
    changePlan,
    previewPlanChange,
    setRenewalMethod,
    resumeSubscription,
    cancelScheduledChange,
    listTeams,
    createTeam,
    getTeamsBilling,
    updateTeamsBilling,
    cancelTeamsPlan,
    resumeTeamsPlan,
    getTeam,
    updateTeam,
    deleteTeam,
    leaveTeam,
    listMembers,
    inviteMembers,
    // This, removeMember and resendInvite are the operations with two path parameters, the team
    // and then the member.
    updateMember,
    removeMember,
    resendInvite,
    checkThreat,
    reportThreat,
    // The last enumerator has the value 98, which matches the table's 99 rows. One appended after
    // it needs a further row and a larger array size.
    getWebPayments,
};

// One row of the table. The views point at string literals, which live as long as the program, so
// a row can be copied or referred to freely.
struct OperationInfo {
    OperationID id;
    // Doubles as the raw value of the enumerator, through operationCases below; changing it
    // changes the name that middlewares see.
    std::string_view identifier;
    std::string_view method;
    // One "{}" per path parameter, filled in order.
    std::string_view pathTemplate;
    // Names in the order of the placeholders; unused places stay empty. Two is the most a row can
    // hold, so an operation with three parameters needs a larger array. A row with {} has two
    // empty names, and {"teamId"} leaves only the second empty.
    std::array<std::string_view, 2> pathParameters;

    // Derives the count from the names that are not empty, so no row has to state a number:
    // {"teamId", "memberId"} gives 2, {"ipId"} gives 1 and {} gives 0. An empty string therefore
    // cannot serve as a parameter's name.
    constexpr std::size_t pathParameterCount() const {
        std::size_t count = 0;
        for (const std::string_view& name : pathParameters)
            count += name.empty() ? 0 : 1;
        return count;
    }
};

// Row i must describe the enumerator with value i. To add an operation, put its enumerator and its
// row at the same position and raise the size by one. If the size grows without a row, the last
// element is value-initialized, its id is 0 instead of its index, and the static assertion below
// fails. More rows than the size do not compile. Being inline, the table is a single object shared
// by all source files that include it.
inline constexpr std::array<OperationInfo, 99> operationTable{{
    {OperationID::completeAppleSignIn, "completeAppleSignIn", "POST", "/auth/apple", {}},
    {OperationID::startWebHandoff, "startWebHandoff", "POST", "/auth/handoff", {}},
    {OperationID::logout, "logout", "POST", "/auth/logout", {}},
    {OperationID::beginPasskeyAssertion, "beginPasskeyAssertion", "POST", "/auth/mfa/passkey-options", {}},
    {OperationID::verifyMfa, "verifyMfa", "POST", "/auth/mfa/verify", {}},
    {OperationID::startAppleWebSignIn, "startAppleWebSignIn", "POST", "/auth/oauth/apple", {}},
    {OperationID::completeAppleWebSignIn, "completeAppleWebSignIn", "POST", "/auth/oauth/apple/callback", {}},
    {OperationID::startGoogleSignIn, "startGoogleSignIn", "POST", "/auth/oauth/google", {}},
    {OperationID::completeGoogleSignIn, "completeGoogleSignIn", "POST", "/auth/oauth/google/callback", {}},
    {OperationID::requestOtp, "requestOtp", "POST", "/auth/otp", {}},
    {OperationID::refreshSession, "refreshSession", "POST", "/auth/refresh", {}},
    {OperationID::verifyOtp, "verifyOtp", "POST", "/auth/verify", {}},
    {OperationID::createCheckout, "createCheckout", "POST", "/checkout", {}},
    {OperationID::getCheckout, "getCheckout", "GET", "/checkout/{}", {"checkoutId"}},
    {OperationID::confirmCheckout, "confirmCheckout", "POST", "/checkout/{}/confirm", {"checkoutId"}},
    {OperationID::listDedicatedIps, "listDedicatedIps", "GET", "/dedicated-ips", {}},
    {OperationID::leaseDedicatedIp, "leaseDedicatedIp", "POST", "/dedicated-ips", {}},
    {OperationID::getDedicatedIp, "getDedicatedIp", "GET", "/dedicated-ips/{}", {"ipId"}},
    {OperationID::updateDedicatedIpAccess, "updateDedicatedIpAccess", "PATCH", "/dedicated-ips/{}", {"ipId"}},
    {OperationID::releaseDedicatedIp, "releaseDedicatedIp", "DELETE", "/dedicated-ips/{}", {"ipId"}},
    {OperationID::useSharedFallback,
     "useSharedFallback",
     "POST",
     "/dedicated-ips/{}/shared-fallback",
     {"ipId"}},
    {OperationID::leaveSharedFallback,
     "leaveSharedFallback",
     "DELETE",
     "/dedicated-ips/{}/shared-fallback",
     {"ipId"}},
    {OperationID::listDevices, "listDevices", "GET", "/devices", {}},
    {OperationID::registerDevice, "registerDevice", "POST", "/devices", {}},
    {OperationID::updateDevice, "updateDevice", "PATCH", "/devices/{}", {"deviceId"}},
    {OperationID::removeDevice, "removeDevice", "DELETE", "/devices/{}", {"deviceId"}},
    {OperationID::issueDeviceConfig, "issueDeviceConfig", "POST", "/devices/{}/config", {"deviceId"}},
    {OperationID::issueDeviceConfigToken,
     "issueDeviceConfigToken",
     "POST",
     "/devices/{}/config-token",
     {"deviceId"}},
    {OperationID::getDevicePlacement, "getDevicePlacement", "GET", "/devices/{}/placement", {"deviceId"}},
    {OperationID::listInvoices, "listInvoices", "GET", "/invoices", {}},
    {OperationID::downloadInvoicePdf, "downloadInvoicePdf", "GET", "/invoices/{}.pdf", {"invoiceId"}},
    {OperationID::getExitIp, "getExitIp", "GET", "/ip", {}},
    {OperationID::listLocations, "listLocations", "GET", "/locations", {}},
    {OperationID::warmLocation, "warmLocation", "POST", "/locations/{}/warm", {"code"}},
    {OperationID::getMe, "getMe", "GET", "/me", {}},
    {OperationID::updateMe, "updateMe", "PATCH", "/me", {}},
    {OperationID::deleteMe, "deleteMe", "DELETE", "/me", {}},
    {OperationID::getAccess, "getAccess", "GET", "/me/access", {}},
    {OperationID::getDataExport, "getDataExport", "GET", "/me/export", {}},
    {OperationID::requestDataExport, "requestDataExport", "POST", "/me/export", {}},
    {OperationID::downloadDataExport, "downloadDataExport", "GET", "/me/export/{}/download", {"exportId"}},
    {OperationID::listInvitations, "listInvitations", "GET", "/me/invitations", {}},
    {OperationID::acceptInvitation,
     "acceptInvitation",
     "POST",
     "/me/invitations/{}/accept",
     {"invitationId"}},
    {OperationID::declineInvitation,
     "declineInvitation",
     "POST",
     "/me/invitations/{}/decline",
     {"invitationId"}},
    {OperationID::getMfa, "getMfa", "GET", "/me/mfa", {}},
    {OperationID::registerPasskey, "registerPasskey", "POST", "/me/mfa/passkeys", {}},
    {OperationID::beginPasskeyRegistration,
     "beginPasskeyRegistration",
     "POST",
     "/me/mfa/passkeys/options",
     {}},
    {OperationID::regenerateRecoveryCodes, "regenerateRecoveryCodes", "POST", "/me/mfa/recovery-codes", {}},
    {OperationID::startTotpEnrolment, "startTotpEnrolment", "POST", "/me/mfa/totp", {}},
    {OperationID::confirmTotpEnrolment, "confirmTotpEnrolment", "POST", "/me/mfa/totp/confirm", {}},
    {OperationID::removeMfaFactor, "removeMfaFactor", "DELETE", "/me/mfa/{}", {"factorId"}},
    {OperationID::verifyPhone, "verifyPhone", "POST", "/me/phone/verify", {}},
    {OperationID::getReferral, "getReferral", "GET", "/me/referral", {}},
    {OperationID::claimReferral, "claimReferral", "POST", "/me/referral/claim", {}},
    {OperationID::listSessions, "listSessions", "GET", "/me/sessions", {}},
    {OperationID::revokeOtherSessions, "revokeOtherSessions", "DELETE", "/me/sessions", {}},
    {OperationID::revokeSession, "revokeSession", "DELETE", "/me/sessions/{}", {"sessionId"}},
    {OperationID::listNotifications, "listNotifications", "GET", "/notifications", {}},
    {OperationID::markNotificationsRead, "markNotificationsRead", "POST", "/notifications/read", {}},
    {OperationID::getUnreadNotificationCount,
     "getUnreadNotificationCount",
     "GET",
     "/notifications/unread-count",
     {}},
    {OperationID::dismissNotification,
     "dismissNotification",
     "DELETE",
     "/notifications/{}",
     {"notificationId"}},
    {OperationID::markNotificationRead,
     "markNotificationRead",
     "POST",
     "/notifications/{}/read",
     {"notificationId"}},
    {OperationID::listPaymentMethods, "listPaymentMethods", "GET", "/payment-methods", {}},
    {OperationID::removePaymentMethod,
     "removePaymentMethod",
     "DELETE",
     "/payment-methods/{}",
     {"paymentMethodId"}},
    {OperationID::setDefaultPaymentMethod,
     "setDefaultPaymentMethod",
     "POST",
     "/payment-methods/{}/default",
     {"paymentMethodId"}},
    {OperationID::listPlans, "listPlans", "GET", "/plans", {}},
    {OperationID::listAddons, "listAddons", "GET", "/plans/addons", {}},
    {OperationID::listPushInstallations, "listPushInstallations", "GET", "/push-installations", {}},
    {OperationID::registerPushInstallation, "registerPushInstallation", "PUT", "/push-installations", {}},
    {OperationID::updatePushInstallation,
     "updatePushInstallation",
     "PATCH",
     "/push-installations/{}",
     {"installationId"}},
    {OperationID::removePushInstallation,
     "removePushInstallation",
     "DELETE",
     "/push-installations/{}",
     {"installationId"}},
    {OperationID::getServiceStatus, "getServiceStatus", "GET", "/status", {}},
    {OperationID::getSubscription, "getSubscription", "GET", "/subscription", {}},
    {OperationID::removeAddon, "removeAddon", "DELETE", "/subscription/addons/{}", {"addonCode"}},
    {OperationID::syncAppStoreTransaction, "syncAppStoreTransaction", "POST", "/subscription/app-store", {}},
    {OperationID::cancelSubscription, "cancelSubscription", "POST", "/subscription/cancel", {}},
    {OperationID::changePlan, "changePlan", "POST", "/subscription/change", {}},
    {OperationID::previewPlanChange, "previewPlanChange", "GET", "/subscription/preview", {}},
    {OperationID::setRenewalMethod, "setRenewalMethod", "POST", "/subscription/renewal-method", {}},
    {OperationID::resumeSubscription, "resumeSubscription", "POST", "/subscription/resume", {}},
    {OperationID::cancelScheduledChange,
     "cancelScheduledChange",
     "DELETE",
     "/subscription/scheduled-change",
     {}},
    {OperationID::listTeams, "listTeams", "GET", "/teams", {}},
    {OperationID::createTeam, "createTeam", "POST", "/teams", {}},
    {OperationID::getTeamsBilling, "getTeamsBilling", "GET", "/teams/billing", {}},
    {OperationID::updateTeamsBilling, "updateTeamsBilling", "PATCH", "/teams/billing", {}},
    {OperationID::cancelTeamsPlan, "cancelTeamsPlan", "POST", "/teams/billing/cancel", {}},
    {OperationID::resumeTeamsPlan, "resumeTeamsPlan", "POST", "/teams/billing/resume", {}},
    {OperationID::getTeam, "getTeam", "GET", "/teams/{}", {"teamId"}},
    {OperationID::updateTeam, "updateTeam", "PATCH", "/teams/{}", {"teamId"}},
    {OperationID::deleteTeam, "deleteTeam", "DELETE", "/teams/{}", {"teamId"}},
    {OperationID::leaveTeam, "leaveTeam", "POST", "/teams/{}/leave", {"teamId"}},
    {OperationID::listMembers, "listMembers", "GET", "/teams/{}/members", {"teamId"}},
    {OperationID::inviteMembers, "inviteMembers", "POST", "/teams/{}/members", {"teamId"}},
    {OperationID::updateMember, "updateMember", "PATCH", "/teams/{}/members/{}", {"teamId", "memberId"}},
    {OperationID::removeMember, "removeMember", "DELETE", "/teams/{}/members/{}", {"teamId", "memberId"}},
    {OperationID::resendInvite,
     "resendInvite",
     "POST",
     "/teams/{}/members/{}/resend",
     {"teamId", "memberId"}},
    {OperationID::checkThreat, "checkThreat", "GET", "/threat-check", {}},
    {OperationID::reportThreat, "reportThreat", "POST", "/threat-reports", {}},
    {OperationID::getWebPayments, "getWebPayments", "GET", "/web-payments", {}},
}};

// Gives the row by index in constant time. The id must be a declared enumerator, since the index
// is not checked against the table's size; a number cast to OperationID has to be validated before
// it comes here. The reference stays valid for the whole run, because the table has static
// storage. For example, getMe has the value 34 and selects the row with GET and "/me".
constexpr const OperationInfo& operationInfo(OperationID id) {
    return operationTable[std::size_t(id)];
}

namespace detail {

// Checks the two rules that the rest of the code relies on: each row sits at its enumerator's
// index, and its template has as many placeholders as it has parameter names. It stops at the
// first row that breaks either. The spelling of identifiers, methods and parameter names is
// outside its reach, so a change to those needs a look by eye.
constexpr bool tableIsConsistent() {
    for (std::size_t i = 0; i < operationTable.size(); ++i) {
        const OperationInfo& info = operationTable[i];
        // Without this match operationInfo would return another operation's method and path.
        // Swapping the rows of getMe and updateMe, for instance, puts id 35 at index 34 and ends
        // the check here.
        if (std::size_t(info.id) != i)
            return false;
        std::size_t placeholders = 0;
        // Each search resumes two characters on, past the "{}" just found; resuming at the same
        // place would find it again without end. In "/teams/{}/members/{}" the matches are at 7
        // and 18, the next search starts at 20, the end of the text, and the count is 2.
        for (std::size_t at = info.pathTemplate.find("{}"); at != std::string_view::npos;
             at = info.pathTemplate.find("{}", at + 2))
            ++placeholders;
        // A placeholder too many would have no value to fill it, and a name too many would have no
        // place to go. Comparing the counts catches both, as when a path gains a "{}" but the row
        // keeps {}.
        if (placeholders != info.pathParameterCount())
            return false;
    }
    return true;
}
// Runs the check in each source file that includes this header, so a mismatch stops the build and
// costs nothing at run time. It also fails on a wrong number of placeholders, although the message
// speaks only of the order.
static_assert(tableIsConsistent(), "the operation table must follow the enumeration's order");

// Turns the table into the list of enumerator and raw value pairs that the coding layer's
// enumCases expects. Deriving it from the rows means that a new operation needs no second list,
// and the pairs keep the table's order.
constexpr auto operationCases() {
    // Sized from the table, so the loop below overwrites every element and no default pair
    // remains.
    std::array<EnumCase<OperationID>, operationTable.size()> cases{};
    for (std::size_t i = 0; i < operationTable.size(); ++i)
        cases[i] = {operationTable[i].id, operationTable[i].identifier};
    return cases;
}

} // namespace detail

} // namespace corvane::api

namespace corvane {
// The namespace is reopened because a specialization has to be declared in a namespace that
// encloses its primary template, and api lies inside corvane. It must also be seen before any use
// of enumCases for this type, so code that converts an OperationID to or from its raw value should
// include this header.
template <> inline constexpr auto enumCases<api::OperationID> = api::detail::operationCases();
// Written without the api namespace; it names the type only and plays no part in finding a row.
template <> inline constexpr std::string_view enumName<api::OperationID> = "OperationID";
} // namespace corvane
