#pragma once

#include "Facade/Interfaces/AccountAPI.h"
#include "Facade/Interfaces/BillingAPI.h"
#include "Facade/Interfaces/DedicatedIPsAPI.h"
#include "Facade/Interfaces/DevicesAPI.h"
#include "Facade/Interfaces/InboxAPI.h"
#include "Facade/Interfaces/LocationsAPI.h"
#include "Facade/Interfaces/SignInAPI.h"
#include "Facade/Interfaces/StatusAPI.h"
#include "Facade/Interfaces/TeamsAPI.h"
#include "Facade/Session/Refresher.h"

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

class Client;
class SessionStore;

// The service API as the rest of the system sees it: every use case one asynchronous call that
// returns domain records or fails (an APIProblem for whatever the service reported). Its fields
// are fixed at construction; it holds no other state and serves concurrent calls. Application
// models take the narrow interface of their area (DevicesAPI, BillingAPI …), never this class.
//
// Requests pass the ProblemMiddleware, the IdempotencyMiddleware and the AuthMiddleware, in that
// order, before the transport. The session store refreshes through a facade only once
// installRefresher() was called.
//
// Threading: made and called on the main thread. Each call is a plain member that builds its
// request and hands it to a free helper owning everything it needs, so a facade may go away while
// its calls run; those calls finish on their own.
class CorvaneVPNAPI final : public SignInAPI,
                            public AccountAPI,
                            public DevicesAPI,
                            public LocationsAPI,
                            public DedicatedIPsAPI,
                            public BillingAPI,
                            public TeamsAPI,
                            public InboxAPI,
                            public StatusAPI {
public:
    // The longest device name sent, in user-perceived characters.
    static constexpr qsizetype maxDeviceNameLength = 60;

    // Without a URL session the facade makes its own with makeURLSession().
    CorvaneVPNAPI(QUrl baseURL, std::shared_ptr<SessionStore> session, std::optional<QString> deviceName = {},
                  std::shared_ptr<platform::http::Transport> urlSession = {});

    const QUrl& baseURL() const { return m_baseURL; }
    const std::shared_ptr<SessionStore>& session() const { return m_session; }
    const std::optional<QString>& deviceName() const { return m_deviceName; }

    // Makes this facade's client the session store's refresher, replacing any earlier one. The
    // refresher keeps its own share of the client, so it outlives this facade.
    void installRefresher() const;

    // A new transport over Qt Network: nothing cached or kept, no cookies, a 20 s time-out, and
    // the User-Agent on every request.
    static std::shared_ptr<platform::http::NetworkTransport> makeURLSession();
    // One such transport for the whole process (the version check uses it too).
    static std::shared_ptr<platform::http::NetworkTransport> defaultURLSession();
    // "CorvaneVPN/<short version, else 0> (Linux <major>.<minor>.<patch>)".
    static QString userAgent();

    // A facade that authenticates with a device-configuration token alone: no refresh token, so
    // once the token has a minute or less left every signed call fails with SessionError.
    static CorvaneVPNAPI withDeviceConfigToken(const DeviceConfigToken& token, QUrl baseURL,
                                               std::shared_ptr<platform::http::Transport> urlSession = {});

    // --- Sign-in, second factor and step-up, profile and enrolment, account maintenance, inbox and
    // push, service status, referral, add-ons and web hand-off (defined in CorvaneVPNAPI*.cpp).

    // Sign-in. An "authenticated" answer stores the session before the call returns; every
    // sign-up flag here picks the intent "sign_in_or_up" over "sign_in".
    QCoro::Task<CodeSent> requestOtp(QString email) const override;
    QCoro::Task<SignInStep> verifyOtp(QString email, QString code, bool signUp,
                                      platform::http::CancellationToken cancellation = {}) const override;
    // The provider's page to open and the state that its return must carry.
    QCoro::Task<std::pair<QUrl, QString>> startGoogleSignIn(QUrl callbackURL) const override;
    QCoro::Task<SignInStep>
    completeGoogleSignIn(QString code, QString state, bool signUp,
                         platform::http::CancellationToken cancellation = {}) const override;
    QCoro::Task<SignInStep>
    completeAppleSignIn(QString identityToken, QString authorizationCode, QString nonce, bool signUp,
                        platform::http::CancellationToken cancellation = {}) const override;
    QCoro::Task<std::pair<QUrl, QString>> startAppleWebSignIn(QUrl callbackURL) const override;
    QCoro::Task<SignInStep>
    completeAppleWebSignIn(QString state, bool signUp,
                           platform::http::CancellationToken cancellation = {}) const override;
    QCoro::Task<User> getMe() const override;
    QCoro::Task<User> refreshAndGetMe() const override;
    // Ends the session at the service as far as it can and then here; never fails.
    QCoro::Task<> logout() const override;

    // Second factor of a sign-in, and step-up of a signed-in person before a sensitive action.
    QCoro::Task<User> verifySecondFactor(QString challengeToken, SecondFactorMethod method, QString code,
                                         platform::http::CancellationToken cancellation = {}) const override;
    QCoro::Task<PasskeyRequest> beginPasskeyAssertion(std::optional<QString> challengeToken) const override;
    QCoro::Task<User>
    verifySecondFactorPasskey(QString challengeToken, PasskeyAssertion assertion,
                              platform::http::CancellationToken cancellation = {}) const override;
    QCoro::Task<CodeSent> requestStepUpOtp() const override;
    QCoro::Task<> verifyStepUp(SecondFactorMethod method, QString code) const override;
    QCoro::Task<> verifyStepUpPasskey(PasskeyAssertion assertion) const override;

    // Profile and two-factor enrolment.
    QCoro::Task<User> updateName(QString name) const override;
    QCoro::Task<> deleteMe() const override;
    QCoro::Task<Access> getAccess() const override;
    QCoro::Task<MfaOverview> getMfa() const override;
    QCoro::Task<TotpEnrolment> startTotpEnrolment() const override;
    // The recovery codes issued along, if any.
    QCoro::Task<QStringList> confirmTotpEnrolment(TotpEnrolment enrolment, QString code) const override;
    QCoro::Task<PasskeyRegistrationRequest> beginPasskeyRegistration() const override;
    QCoro::Task<QStringList> registerPasskey(PasskeyRegistration registration, QString name) const override;

    // Account maintenance.
    QCoro::Task<User> updateProfile(std::optional<QString> name, std::optional<QString> country,
                                    std::optional<QString> email) const override;
    QCoro::Task<> sendPhoneCode(QString phoneE164, PhoneChannel channel) const override;
    QCoro::Task<User> confirmPhone(QString phoneE164, QString code) const override;
    QCoro::Task<> removeMfaFactor(QString factorId) const override;
    QCoro::Task<QStringList> regenerateRecoveryCodes() const override;
    QCoro::Task<QList<SignedInSession>> listSessions() const override;
    QCoro::Task<> revokeSession(QString sessionId) const override;
    QCoro::Task<> revokeOtherSessions() const override;
    // Absent when there is no export.
    QCoro::Task<std::optional<DataExport>> getDataExport() const override;
    QCoro::Task<DataExport> requestDataExport() const override;
    // The export as pretty-printed JSON with sorted keys.
    QCoro::Task<QByteArray> downloadDataExport(QString exportId) const override;

    // Notification inbox and push installations.
    QCoro::Task<InboxPage> listNotifications(qint64 page, qint64 perPage, bool unreadOnly) const override;
    QCoro::Task<qint64> getUnreadNotificationCount() const override;
    QCoro::Task<InboxNotification> markNotificationRead(QString notificationId) const override;
    // Both answer with the unread count after the change.
    QCoro::Task<qint64> markNotificationsRead(QString messageId) const override;
    QCoro::Task<qint64> markAllNotificationsRead() const override;
    QCoro::Task<> dismissNotification(QString notificationId) const override;
    QCoro::Task<PushInstallation> registerPushInstallation(PushRegistration registration) const override;
    QCoro::Task<QList<PushInstallation>> listPushInstallations() const override;
    QCoro::Task<PushInstallation> updatePushInstallation(QString installationId, bool enabled) const override;
    QCoro::Task<> removePushInstallation(QString installationId) const override;
    QCoro::Task<PushPreferences> pushPreferences() const override;
    QCoro::Task<PushPreferences> updatePushPreferences(std::optional<bool> security,
                                                       std::optional<bool> account,
                                                       std::optional<bool> renewal,
                                                       std::optional<bool> announcements) const override;

    // Service status, web hand-off, referral and add-ons.
    QCoro::Task<ServiceStatus> getServiceStatus() const override;
    // A one-time token that opens the service's web pages signed in.
    QCoro::Task<QString> startWebHandoff() const override;
    QCoro::Task<Referral> getReferral() const override;
    // The bytes the claim earned.
    QCoro::Task<qint64> claimReferral(QString code) const override;
    // One add-on per code, with every price of that code in the service's order.
    QCoro::Task<QList<Addon>> listAddons() const override;

    // Posts the byte count of a simulated connection to "dev/simulated-usage", outside the
    // client: no middleware, no User-Agent, and whatever the service answers completes the call.
    QCoro::Task<> reportSimulatedUsage(QString deviceId, QString connectionId,
                                       quint64 totalBytes) const override;

    // --- Devices and device configuration, locations and dedicated IPs, listings, checkout and
    // subscription, payment methods and invoices, teams and members, teams billing, IP purchase
    // (defined in CorvaneVPNAPI*.cpp).

    QCoro::Task<DeviceList> listDevices() const override;
    // Registers this computer; publicKey is the Base64 of the device's 32-byte public key.
    QCoro::Task<Device> registerDevice(QString name, QString publicKey, QString appVersion) const override;
    QCoro::Task<Device> renameDevice(QString deviceId, QString name) const override;
    // Sends only what is given; nothing given sends an empty object.
    QCoro::Task<Device> updateDevice(QString deviceId, std::optional<QString> name,
                                     std::optional<bool> adFilter,
                                     std::optional<PhishingProtection> phishingProtection) const override;
    QCoro::Task<ThreatCheck> checkThreat(QString domain) const override;
    // The report's identifier. A note is trimmed, left out when empty and cut to 500 characters.
    QCoro::Task<QString> reportThreat(QString domain, ThreatReportKind kind, std::optional<BlockZone> zone,
                                      std::optional<QString> note) const override;
    QCoro::Task<> removeDevice(QString deviceId) const override;
    QCoro::Task<DeviceConfig> issueDeviceConfig(QString deviceId, QString locationCode,
                                                std::optional<QString> dedicatedIpId) const override;
    QCoro::Task<DevicePlacement> getDevicePlacement(QString deviceId) const override;
    QCoro::Task<DeviceConfigToken> issueDeviceConfigToken(QString deviceId) const override;

    // Sent without a bearer token.
    QCoro::Task<QList<Location>> listLocations() const override;
    QCoro::Task<Location> warmLocation(QString code) const override;
    QCoro::Task<DedicatedIP> leaseDedicatedIp(QString locationCode) const override;
    QCoro::Task<QList<DedicatedIP>> listDedicatedIps() const override;
    QCoro::Task<DedicatedIP> getDedicatedIp(QString ipId) const override;
    QCoro::Task<DedicatedIP> useSharedFallback(QString ipId) const override;
    QCoro::Task<DedicatedIP> leaveSharedFallback(QString ipId) const override;
    // Over a transport and client of its own, made for this one call and dropped after it.
    QCoro::Task<ExitIP> getExitIp() const override;

    QCoro::Task<QList<Team>> listTeams() const override;
    QCoro::Task<QList<TeamMember>> listMembers(QString teamId) const override;
    // Nothing when the account has no subscription (no data, or the service answers 404).
    QCoro::Task<std::optional<Subscription>> getSubscription() const override;
    // The signed transaction goes out as the store gave it; a lease it pays for goes with it.
    QCoro::Task<Subscription> syncAppStoreTransaction(QString signedTransaction) const override;
    QCoro::Task<Subscription> syncAppStoreTransaction(QString signedTransaction,
                                                      std::optional<QString> leaseId) const override;
    QCoro::Task<QList<Plan>> listPlans() const override;
    QCoro::Task<WebPayments> getWebPayments() const override;

    // Fails with the "unsupported_order" problem, before sending, for a currency or a plan the
    // service does not sell. A saved card is charged; without one, saveCard asks to keep the card.
    QCoro::Task<Checkout> createCheckout(CheckoutOrder order, std::optional<QString> savedCardId,
                                         bool saveCard) const override;
    QCoro::Task<Checkout> getCheckout(QString checkoutId) const override;
    QCoro::Task<Checkout> confirmCheckout(QString checkoutId) const override;
    // Both fail with the "unsupported_plan" problem, before sending, for an unknown plan code.
    QCoro::Task<PlanChangePreview> previewPlanChange(QString planCode,
                                                     BillingInterval interval) const override;
    QCoro::Task<Subscription> changePlan(QString planCode, BillingInterval interval) const override;
    QCoro::Task<Subscription> cancelScheduledChange() const override;
    QCoro::Task<Subscription> cancelSubscription(bool refund) const override;
    QCoro::Task<Subscription> resumeSubscription() const override;
    // Fails with the "unsupported_method" problem, before sending, for an unknown method text.
    QCoro::Task<Subscription> setRenewalMethod(QString method,
                                               std::optional<QString> paymentMethodId) const override;
    QCoro::Task<> removeAddon(AddonCode code) const override;

    QCoro::Task<QList<SavedCard>> listPaymentMethods() const override;
    QCoro::Task<> removePaymentMethod(QString paymentMethodId) const override;
    QCoro::Task<> setDefaultPaymentMethod(QString paymentMethodId) const override;
    // Pages count from 1; twenty invoices a page.
    QCoro::Task<InvoicePage> listInvoices(qint64 page) const override;
    // The whole document, at most 20 MiB; a longer one fails and nothing of it is returned.
    QCoro::Task<QByteArray> downloadInvoicePdf(QString invoiceId) const override;

    QCoro::Task<TeamDetails> getTeam(QString teamId) const override;
    QCoro::Task<QList<TeamMemberDetails>> listMemberDetails(QString teamId) const override;
    QCoro::Task<TeamDetails> createTeam(QString name) const override;
    QCoro::Task<TeamDetails> renameTeam(QString teamId, QString name) const override;
    QCoro::Task<TeamDetails> setTeamDeviceLimit(QString teamId, qint64 deviceLimit) const override;
    QCoro::Task<> deleteTeam(QString teamId) const override;
    QCoro::Task<> leaveTeam(QString teamId) const override;
    // Sent with an idempotency key of its own, new for every call.
    QCoro::Task<QList<TeamMemberDetails>> inviteMembers(QString teamId, QList<QString> emails,
                                                        Team::Role role, qint64 deviceLimit) const override;
    // Sends only what is given.
    QCoro::Task<TeamMemberDetails> updateMember(QString teamId, QString memberId,
                                                std::optional<Team::Role> role,
                                                std::optional<qint64> deviceLimit) const override;
    QCoro::Task<> removeMember(QString teamId, QString memberId) const override;
    QCoro::Task<> resendInvite(QString teamId, QString memberId) const override;
    QCoro::Task<QList<TeamInvitation>> listInvitations() const override;
    // Agrees to the visibility notice the invitation came with.
    QCoro::Task<> acceptInvitation(TeamInvitation invitation) const override;
    QCoro::Task<> declineInvitation(QString invitationId) const override;
    QCoro::Task<DedicatedIP> updateDedicatedIpAccess(QString ipId, QList<QString> memberIds) const override;

    QCoro::Task<TeamsBilling> getTeamsBilling() const override;
    QCoro::Task<TeamsBilling> updateTeamsBilling(qint64 seatsAtRenewal) const override;
    QCoro::Task<TeamsBilling> cancelTeamsPlan() const override;
    QCoro::Task<TeamsBilling> resumeTeamsPlan() const override;

    // An extra address, or a residential one, at the location.
    QCoro::Task<DedicatedIP> leaseDedicatedIp(QString locationCode, bool residential) const override;
    QCoro::Task<> releaseDedicatedIp(QString ipId) const override;

private:
    friend const std::shared_ptr<const Client>& facadeClient(const CorvaneVPNAPI& api);

    static QCoro::Task<> sendSimulatedUsage(QUrl baseURL, std::shared_ptr<SessionStore> session,
                                            QString deviceId, QString connectionId, quint64 totalBytes);

    QUrl m_baseURL;
    std::shared_ptr<SessionStore> m_session;
    std::optional<QString> m_deviceName;
    std::shared_ptr<const Client> m_client;
};

// The first `maxLength` user-perceived characters of a name (an emoji of several code points is
// one character); absent stays absent.
std::optional<QString> truncatedDeviceName(const std::optional<QString>& name, qsizetype maxLength);

} // namespace corvane
