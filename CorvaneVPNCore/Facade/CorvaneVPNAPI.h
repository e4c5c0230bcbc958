#pragma once

#include "API/Operations/Client.h"
#include "Billing/BillingDetails.h"
#include "Billing/Checkout.h"
#include "Billing/Invoice.h"
#include "Billing/SavedCard.h"
#include "Billing/ServiceStatus.h"
#include "Billing/TeamsBilling.h"
#include "Billing/WebPayments.h"
#include "Facade/FacadeCall.h"
#include "Facade/Session/RefresherSlot.h"
#include "Models/Account/Access.h"
#include "Models/Account/DataExport.h"
#include "Models/Account/ExitIP.h"
#include "Models/Account/Referral.h"
#include "Models/Account/SignedInSession.h"
#include "Models/Account/Subscription.h"
#include "Models/Account/User.h"
#include "Models/DedicatedIP.h"
#include "Models/Device.h"
#include "Models/DeviceConfig.h"
#include "Models/DevicePlacement.h"
#include "Models/Location.h"
#include "Models/Notifications/InboxNotification.h"
#include "Models/Notifications/Push.h"
#include "Models/Plans/Plan.h"
#include "Models/Protection.h"
#include "Models/SignIn/CodeSent.h"
#include "Models/SignIn/Passkey.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/SignIn/SignInStep.h"
#include "Models/Teams/Team.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace corvane::platform::http {
class NetworkTransport;
class Transport;
} // namespace corvane::platform::http

namespace corvane {

class SessionStore;

// The service API as the rest of the system sees it: every use case one asynchronous call that
// returns domain records or fails (an APIProblem for whatever the service reported). Its four
// fields are fixed at construction; it holds no other state and serves concurrent calls.
//
// Requests pass the ProblemMiddleware, the IdempotencyMiddleware and the AuthMiddleware, in that
// order, before the transport; building a facade installs its refresher into the session store,
// replacing any earlier one.
class CorvaneVPNAPI {
public:
    // The longest device name sent, in user-perceived characters.
    static constexpr qsizetype maxDeviceNameLength = 60;

    // Without a URL session the facade makes its own with makeURLSession().
    CorvaneVPNAPI(QUrl baseURL, std::shared_ptr<SessionStore> session, std::optional<QString> deviceName = {},
                  std::shared_ptr<platform::http::Transport> urlSession = {});

    const QUrl& baseURL() const { return m_baseURL; }
    const std::shared_ptr<SessionStore>& session() const { return m_session; }
    const std::optional<QString>& deviceName() const { return m_deviceName; }
    const Client& client() const { return m_client; }

    // A new transport over Qt Network: nothing cached or kept, no cookies, a 20 s time-out, and
    // the User-Agent on every request.
    static std::shared_ptr<platform::http::NetworkTransport> makeURLSession();
    // One such transport for the whole process (the version check uses it too).
    static std::shared_ptr<platform::http::NetworkTransport> defaultURLSession();
    // "CorvaneVPN/<short version, else 0> (Linux <major>.<minor>.<patch>)".
    static QString userAgent();

    // Runs an operation through this facade's client; see perform().
    template <api::Operation Op> QCoro::Task<typename Op::Output> perform(typename Op::Input input) const {
        return corvane::perform<Op>(m_client, std::move(input));
    }

    // Exchanges a refresh token at the service: the new access token and the refresh token the
    // service sent back, if any. Only the refresher calls it.
    static QCoro::Task<RefreshResult> refreshSession(Client client, QString refreshToken);

    // A facade that authenticates with a device-configuration token alone: no refresh token, so
    // once the token has a minute or less left every signed call fails with SessionError.
    static CorvaneVPNAPI withDeviceConfigToken(const DeviceConfigToken& token, QUrl baseURL,
                                               std::shared_ptr<platform::http::Transport> urlSession = {});

    // --- Sign-in, second factor and step-up, profile and enrolment, account maintenance, inbox and
    // push, service status, referral, add-ons and web hand-off (defined in CorvaneVPNAPI*.cpp).

    // Sign-in. An "authenticated" answer stores the session before the call returns; every
    // sign-up flag here picks the intent "sign_in_or_up" over "sign_in".
    QCoro::Task<CodeSent> requestOtp(QString email) const;
    QCoro::Task<SignInStep> verifyOtp(QString email, QString code, bool signUp) const;
    // The provider's page to open and the state that its return must carry.
    QCoro::Task<std::pair<QUrl, QString>> startGoogleSignIn(QUrl callbackURL) const;
    QCoro::Task<SignInStep> completeGoogleSignIn(QString code, QString state, bool signUp) const;
    QCoro::Task<SignInStep> completeAppleSignIn(QString identityToken, QString authorizationCode,
                                                QString nonce, bool signUp) const;
    QCoro::Task<std::pair<QUrl, QString>> startAppleWebSignIn(QUrl callbackURL) const;
    QCoro::Task<SignInStep> completeAppleWebSignIn(QString state, bool signUp) const;
    QCoro::Task<User> getMe() const;
    QCoro::Task<User> refreshAndGetMe() const;
    // Ends the session at the service as far as it can and then here; never fails.
    QCoro::Task<> logout() const;

    // Second factor of a sign-in, and step-up of a signed-in person before a sensitive action.
    QCoro::Task<User> verifySecondFactor(QString challengeToken, SecondFactorMethod method,
                                         QString code) const;
    QCoro::Task<PasskeyRequest> beginPasskeyAssertion(std::optional<QString> challengeToken) const;
    QCoro::Task<User> verifySecondFactorPasskey(QString challengeToken, PasskeyAssertion assertion) const;
    QCoro::Task<CodeSent> requestStepUpOtp() const;
    QCoro::Task<> verifyStepUp(SecondFactorMethod method, QString code) const;
    QCoro::Task<> verifyStepUpPasskey(PasskeyAssertion assertion) const;

    // Profile and two-factor enrolment.
    QCoro::Task<User> updateName(QString name) const;
    QCoro::Task<> deleteMe() const;
    QCoro::Task<Access> getAccess() const;
    QCoro::Task<MfaOverview> getMfa() const;
    QCoro::Task<TotpEnrolment> startTotpEnrolment() const;
    // The recovery codes issued along, if any.
    QCoro::Task<QStringList> confirmTotpEnrolment(TotpEnrolment enrolment, QString code) const;
    QCoro::Task<PasskeyRegistrationRequest> beginPasskeyRegistration() const;
    QCoro::Task<QStringList> registerPasskey(PasskeyRegistration registration, QString name) const;

    // Account maintenance.
    QCoro::Task<User> updateProfile(std::optional<QString> name, std::optional<QString> country,
                                    std::optional<QString> email) const;
    QCoro::Task<> sendPhoneCode(QString phoneE164, PhoneChannel channel) const;
    QCoro::Task<User> confirmPhone(QString phoneE164, QString code) const;
    QCoro::Task<> removeMfaFactor(QString factorId) const;
    QCoro::Task<QStringList> regenerateRecoveryCodes() const;
    QCoro::Task<QList<SignedInSession>> listSessions() const;
    QCoro::Task<> revokeSession(QString sessionId) const;
    QCoro::Task<> revokeOtherSessions() const;
    // Absent when there is no export.
    QCoro::Task<std::optional<DataExport>> getDataExport() const;
    QCoro::Task<DataExport> requestDataExport() const;
    // The export as pretty-printed JSON with sorted keys.
    QCoro::Task<QByteArray> downloadDataExport(QString exportId) const;

    // Notification inbox and push installations.
    QCoro::Task<InboxPage> listNotifications(qint64 page, qint64 perPage, bool unreadOnly) const;
    QCoro::Task<qint64> getUnreadNotificationCount() const;
    QCoro::Task<InboxNotification> markNotificationRead(QString notificationId) const;
    // Both answer with the unread count after the change.
    QCoro::Task<qint64> markNotificationsRead(QString messageId) const;
    QCoro::Task<qint64> markAllNotificationsRead() const;
    QCoro::Task<> dismissNotification(QString notificationId) const;
    QCoro::Task<PushInstallation> registerPushInstallation(PushRegistration registration) const;
    QCoro::Task<QList<PushInstallation>> listPushInstallations() const;
    QCoro::Task<PushInstallation> updatePushInstallation(QString installationId, bool enabled) const;
    QCoro::Task<> removePushInstallation(QString installationId) const;
    QCoro::Task<PushPreferences> pushPreferences() const;
    QCoro::Task<PushPreferences> updatePushPreferences(PushPreferences preferences) const;

    // Service status, web hand-off, referral and add-ons.
    QCoro::Task<ServiceStatus> getServiceStatus() const;
    // A one-time token that opens the service's web pages signed in.
    QCoro::Task<QString> startWebHandoff() const;
    QCoro::Task<Referral> getReferral() const;
    // The bytes the claim earned.
    QCoro::Task<qint64> claimReferral(QString code) const;
    // One add-on per code, with every price of that code in the service's order.
    QCoro::Task<QList<Addon>> listAddons() const;

    // Posts the byte count of a simulated connection to "dev/simulated-usage", outside the
    // client: no middleware, no User-Agent, and whatever the service answers completes the call.
    QCoro::Task<> reportSimulatedUsage(QString deviceId, QString connectionId, quint64 totalBytes) const;

    // --- Devices and device configuration, locations and dedicated IPs, listings, checkout and
    // subscription, payment methods and invoices, teams and members, teams billing, IP purchase
    // (defined in CorvaneVPNAPI*.cpp).

    QCoro::Task<DeviceList> listDevices() const;
    // Registers this computer; publicKey is the Base64 of the device's 32-byte public key.
    QCoro::Task<Device> registerDevice(QString name, QString publicKey, QString appVersion) const;
    QCoro::Task<Device> renameDevice(QString deviceId, QString name) const;
    // Sends only what is given; nothing given sends an empty object.
    QCoro::Task<Device> updateDevice(QString deviceId, std::optional<QString> name,
                                     std::optional<bool> adFilter,
                                     std::optional<PhishingProtection> phishingProtection) const;
    QCoro::Task<ThreatCheck> checkThreat(QString domain) const;
    // The report's identifier. A note is trimmed, left out when empty and cut to 500 characters.
    QCoro::Task<QString> reportThreat(QString domain, ThreatReportKind kind, std::optional<BlockZone> zone,
                                      std::optional<QString> note) const;
    QCoro::Task<> removeDevice(QString deviceId) const;
    QCoro::Task<DeviceConfig> issueDeviceConfig(QString deviceId, QString locationCode,
                                                std::optional<QString> dedicatedIpId) const;
    QCoro::Task<DevicePlacement> getDevicePlacement(QString deviceId) const;
    QCoro::Task<DeviceConfigToken> issueDeviceConfigToken(QString deviceId) const;

    // Sent without a bearer token.
    QCoro::Task<QList<Location>> listLocations() const;
    QCoro::Task<Location> warmLocation(QString code) const;
    QCoro::Task<DedicatedIP> leaseDedicatedIp(QString locationCode) const;
    QCoro::Task<QList<DedicatedIP>> listDedicatedIps() const;
    QCoro::Task<DedicatedIP> getDedicatedIp(QString ipId) const;
    QCoro::Task<DedicatedIP> useSharedFallback(QString ipId) const;
    QCoro::Task<DedicatedIP> leaveSharedFallback(QString ipId) const;
    // Over a transport and client of its own, made for this one call and dropped after it.
    QCoro::Task<ExitIP> getExitIp() const;

    QCoro::Task<QList<Team>> listTeams() const;
    QCoro::Task<QList<TeamMember>> listMembers(QString teamId) const;
    // Nothing when the account has no subscription (no data, or the service answers 404).
    QCoro::Task<std::optional<Subscription>> getSubscription() const;
    // The signed transaction goes out as the store gave it; a lease it pays for goes with it.
    QCoro::Task<Subscription> syncAppStoreTransaction(QString signedTransaction) const;
    QCoro::Task<Subscription> syncAppStoreTransaction(QString signedTransaction,
                                                      std::optional<QString> leaseId) const;
    QCoro::Task<QList<Plan>> listPlans() const;
    QCoro::Task<WebPayments> getWebPayments() const;

    // Fails with the "unsupported_order" problem, before sending, for a currency or a plan the
    // service does not sell. A saved card is charged; without one, saveCard asks to keep the card.
    QCoro::Task<Checkout> createCheckout(CheckoutOrder order, std::optional<QString> savedCardId,
                                         bool saveCard) const;
    QCoro::Task<Checkout> getCheckout(QString checkoutId) const;
    QCoro::Task<Checkout> confirmCheckout(QString checkoutId) const;
    // Both fail with the "unsupported_plan" problem, before sending, for an unknown plan code.
    QCoro::Task<PlanChangePreview> previewPlanChange(QString planCode, BillingInterval interval) const;
    QCoro::Task<Subscription> changePlan(QString planCode, BillingInterval interval) const;
    QCoro::Task<Subscription> cancelScheduledChange() const;
    QCoro::Task<Subscription> cancelSubscription(bool refund) const;
    QCoro::Task<Subscription> resumeSubscription() const;
    // Fails with the "unsupported_method" problem, before sending, for an unknown method text.
    QCoro::Task<Subscription> setRenewalMethod(QString method, std::optional<QString> paymentMethodId) const;
    QCoro::Task<> removeAddon(AddonCode code) const;

    QCoro::Task<QList<SavedCard>> listPaymentMethods() const;
    QCoro::Task<> removePaymentMethod(QString paymentMethodId) const;
    QCoro::Task<> setDefaultPaymentMethod(QString paymentMethodId) const;
    // Pages count from 1; twenty invoices a page.
    QCoro::Task<InvoicePage> listInvoices(qint64 page) const;
    // The whole document, at most 20 MiB; a longer one fails and nothing of it is returned.
    QCoro::Task<QByteArray> downloadInvoicePdf(QString invoiceId) const;

    QCoro::Task<TeamDetails> getTeam(QString teamId) const;
    QCoro::Task<QList<TeamMemberDetails>> listMemberDetails(QString teamId) const;
    QCoro::Task<TeamDetails> createTeam(QString name) const;
    QCoro::Task<TeamDetails> renameTeam(QString teamId, QString name) const;
    QCoro::Task<TeamDetails> setTeamDeviceLimit(QString teamId, qint64 deviceLimit) const;
    QCoro::Task<> deleteTeam(QString teamId) const;
    QCoro::Task<> leaveTeam(QString teamId) const;
    // Sent with an idempotency key of its own, new for every call.
    QCoro::Task<QList<TeamMemberDetails>> inviteMembers(QString teamId, QList<QString> emails,
                                                        Team::Role role, qint64 deviceLimit) const;
    // Sends only what is given.
    QCoro::Task<TeamMemberDetails> updateMember(QString teamId, QString memberId,
                                                std::optional<Team::Role> role,
                                                std::optional<qint64> deviceLimit) const;
    QCoro::Task<> removeMember(QString teamId, QString memberId) const;
    QCoro::Task<> resendInvite(QString teamId, QString memberId) const;
    QCoro::Task<QList<TeamInvitation>> listInvitations() const;
    // Agrees to the visibility notice the invitation came with.
    QCoro::Task<> acceptInvitation(TeamInvitation invitation) const;
    QCoro::Task<> declineInvitation(QString invitationId) const;
    QCoro::Task<DedicatedIP> updateDedicatedIpAccess(QString ipId, QList<QString> memberIds) const;

    QCoro::Task<TeamsBilling> getTeamsBilling() const;
    QCoro::Task<TeamsBilling> updateTeamsBilling(qint64 seatsAtRenewal) const;
    QCoro::Task<TeamsBilling> cancelTeamsPlan() const;
    QCoro::Task<TeamsBilling> resumeTeamsPlan() const;

    // An extra address, or a residential one, at the location.
    QCoro::Task<DedicatedIP> leaseDedicatedIp(QString locationCode, bool residential) const;
    QCoro::Task<> releaseDedicatedIp(QString ipId) const;

private:
    static QCoro::Task<> sendSimulatedUsage(QUrl baseURL, std::shared_ptr<SessionStore> session,
                                            QString deviceId, QString connectionId, quint64 totalBytes);

    QUrl m_baseURL;
    std::shared_ptr<SessionStore> m_session;
    std::optional<QString> m_deviceName;
    Client m_client;
};

// The first `maxLength` user-perceived characters of a name (an emoji of several code points is
// one character); absent stays absent.
std::optional<QString> truncatedDeviceName(const std::optional<QString>& name, qsizetype maxLength);

} // namespace corvane
