#pragma once

#include "API/Operations/Client.h"
#include "Billing/ServiceStatus.h"
#include "Facade/FacadeCall.h"
#include "Facade/Session/RefresherSlot.h"
#include "Models/Account/Access.h"
#include "Models/Account/DataExport.h"
#include "Models/Account/Referral.h"
#include "Models/Account/SignedInSession.h"
#include "Models/Account/User.h"
#include "Models/Notifications/InboxNotification.h"
#include "Models/Notifications/Push.h"
#include "Models/Plans/Plan.h"
#include "Models/SignIn/CodeSent.h"
#include "Models/SignIn/Passkey.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/SignIn/SignInStep.h"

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
struct DeviceConfigToken;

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
