#pragma once

#include "API/Operations/Client.h"
#include "Facade/FacadeCall.h"
#include "Facade/Session/RefresherSlot.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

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
