/*
 * Builds the service client with its middlewares and binds it to a session store. The constructor
 * only wires these together; installRefresher is a separate step that lets the session renew its
 * tokens through this client. Two network transports are shared by the whole process, created on
 * first use and released by a Qt post routine. Reports of simulated usage go around the client and
 * send their own request over the plain transport.
 */
#include "Facade/CorvaneVPNAPI.h"

#include "Facade/FacadeCall.h"
#include "Facade/FacadeClient.h"

#include "API/Operations/AuthOperations.h"
#include "Bundle/Bundle.h"
#include "Coding/Json.h"
#include "Facade/Conversion/TextLimits.h"
#include "Facade/Middlewares/AuthMiddleware.h"
#include "Facade/Middlewares/IdempotencyMiddleware.h"
#include "Facade/Middlewares/ProblemMiddleware.h"
#include "Facade/Session/SessionStore.h"
#include "HTTP/NetworkTransport.h"
#include "Models/DevicePlacement.h"
#include "Secrets/InMemorySecretStore.h"
#include "Support/Clock.h"
#include "Tasks/Launch.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSysInfo>

namespace corvane {

namespace http = platform::http;

namespace {

// The process's shared transports, released while the application object still exists.
struct ProcessTransports {
    std::shared_ptr<http::NetworkTransport> defaultSession;
    std::shared_ptr<http::NetworkTransport> plain;
};

// Declared ahead because the two functions refer to each other.
void releaseProcessTransports();

ProcessTransports& processTransports() {
    static ProcessTransports transports;
    // A static initialiser runs once, so the routine is registered a single time however often
    // this function is called. Qt runs it when the application object is destroyed.
    static const bool registered = [] {
        qAddPostRoutine(&releaseProcessTransports);
        return true;
    }();
    Q_UNUSED(registered);
    return transports;
}

void releaseProcessTransports() {
    // Drops only the process's own shares. A transport still held elsewhere, such as by a running
    // report, lives on until that holder lets go.
    processTransports() = {};
}

// The running kernel's version as "major.minor.patch", missing parts as 0: the leading digits, and up
// to two more runs of digits each after a dot. Read by hand: the start needs no expression engine.
QString systemVersion() {
    // "6.8.0-45-generic" gives "6.8.0". "6.8-rc1" stops at the dash after two parts and is filled
    // up to "6.8.0".
    const QString kernel = QSysInfo::kernelVersion();
    QStringList parts;
    qsizetype at = 0;
    while (parts.size() < 3) {
        if (!parts.isEmpty()) {
            // The length is tested first, so that reading the character after the dot stays in
            // range. A dot with no digit behind it ends the scan.
            if (at + 1 >= kernel.size() || kernel.at(at) != QLatin1Char('.') || !kernel.at(at + 1).isDigit())
                break;
            ++at;
        }
        const qsizetype start = at;
        while (at < kernel.size() && kernel.at(at).isDigit())
            ++at;
        // Only the first part can be empty, as later ones start at a digit checked above. Text
        // without a leading digit therefore gives "0.0.0".
        if (at == start)
            break;
        parts.append(kernel.mid(start, at - start));
    }
    while (parts.size() < 3)
        parts.append(QStringLiteral("0"));
    return parts.join(QLatin1Char('.'));
}

} // namespace

// A null transport is replaced by a new one from makeURLSession, not by the shared default. The
// auth middleware gets the same session store that the facade holds.
std::shared_ptr<const Client> makeFacadeClient(const QUrl& baseURL,
                                               const std::shared_ptr<SessionStore>& session,
                                               std::shared_ptr<http::Transport> transport) {
    return std::make_shared<const Client>(
        baseURL, api::ClientConfiguration{},
        transport ? std::move(transport) : CorvaneVPNAPI::makeURLSession(),
        QList<std::shared_ptr<http::Middleware>>{std::make_shared<ProblemMiddleware>(),
                                                 std::make_shared<IdempotencyMiddleware>(),
                                                 std::make_shared<AuthMiddleware>(session)});
}

// The reference points into `api`. Copy the pointer to keep the client beyond the facade's life.
const std::shared_ptr<const Client>& facadeClient(const CorvaneVPNAPI& api) {
    return api.m_client;
}

std::optional<QString> truncatedDeviceName(const std::optional<QString>& name, qsizetype maxLength) {
    if (!name)
        return std::nullopt;
    return convert::characterPrefix(*name, maxLength);
}

// The client is made from the members, because the parameters have already been moved from. This
// relies on m_baseURL and m_session being declared before m_client.
CorvaneVPNAPI::CorvaneVPNAPI(QUrl baseURL, std::shared_ptr<SessionStore> session,
                             std::optional<QString> deviceName, std::shared_ptr<http::Transport> urlSession)
    : m_baseURL(std::move(baseURL)), m_session(std::move(session)),
      m_deviceName(truncatedDeviceName(deviceName, maxDeviceNameLength)),
      m_client(makeFacadeClient(m_baseURL, m_session, std::move(urlSession))) {}

void CorvaneVPNAPI::installRefresher() const {
    // The refresher keeps its own share of the client, so it outlives this facade.
    const std::shared_ptr<const Client> client = m_client;
    // The call copies the captured pointer into the coroutine's parameter, so a running refresh
    // holds its own share of the client and doesn't depend on this lambda.
    m_session->setRefresher(
        [client](QString refreshToken) { return refreshSession(client, std::move(refreshToken)); });
}

// Each call makes a separate transport; defaultURLSession is the one that shares.
std::shared_ptr<http::NetworkTransport> CorvaneVPNAPI::makeURLSession() {
    http::NetworkTransportSettings settings;
    settings.timeout = std::chrono::seconds(20);
    settings.additionalHeaderFields.set(QStringLiteral("User-Agent"), userAgent());
    return std::make_shared<http::NetworkTransport>(std::move(settings));
}

std::shared_ptr<http::NetworkTransport> CorvaneVPNAPI::defaultURLSession() {
    // A reference to the process-wide slot, so the assignment below fills it for later callers.
    std::shared_ptr<http::NetworkTransport>& transport = processTransports().defaultSession;
    if (!transport)
        transport = makeURLSession();
    return transport;
}

// Gives, for example, "CorvaneVPN/2.1.0 (Linux 6.8.0)", with 0 in place of a missing app version.
// The two-argument arg replaces both places in one pass, so a percent sign in the version can't be
// taken for a placeholder.
QString CorvaneVPNAPI::userAgent() {
    const QString version = platform::Bundle::main().shortVersionString().value_or(QStringLiteral("0"));
    return QStringLiteral("CorvaneVPN/%1 (Linux %2)").arg(version, systemVersion());
}

// Parameters are taken by value because they must live in the coroutine's frame across the wait.
// The operation works on *client, which this share keeps alive.
QCoro::Task<RefreshResult> refreshSession(std::shared_ptr<const Client> client, QString refreshToken) {
    Operations::RefreshSession::Input input;
    input.body.emplace();
    input.body->json.refreshToken = std::move(refreshToken);
    QCoro::Task<Operations::RefreshSession::Output> sending =
        perform<Operations::RefreshSession>(*client, std::move(input));
    const Operations::RefreshSession::Output output = co_await std::move(sending);
    // Refers into `output`, which stays in the frame until the result has been copied out.
    const Components::Schemas::Session& session = output.ok().body.json.data;
    co_return RefreshResult{{session.accessToken, session.expiresAt}, session.refreshToken};
}

CorvaneVPNAPI CorvaneVPNAPI::withDeviceConfigToken(const DeviceConfigToken& token, QUrl baseURL,
                                                   std::shared_ptr<http::Transport> urlSession) {
    // The token gets a session store of its own, apart from any other. No refresh token is stored
    // and no refresher is installed here. The store call has to come before the session is moved
    // into the facade, since the local pointer is null afterwards.
    auto session = std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(),
                                                  [] { return systemClock().now(); });
    // Without a refresh token nothing reaches the keychain: the token is kept before this returns.
    launch(session->store({token.token, token.expiresAt}, std::nullopt));
    return CorvaneVPNAPI(std::move(baseURL), std::move(session), std::nullopt, std::move(urlSession));
}

// Hands copies of the members to a static coroutine, so the report doesn't need this facade to
// stay alive while it runs.
QCoro::Task<> CorvaneVPNAPI::reportSimulatedUsage(QString deviceId, QString connectionId,
                                                  quint64 totalBytes) const {
    return sendSimulatedUsage(m_baseURL, m_session, std::move(deviceId), std::move(connectionId), totalBytes);
}

QCoro::Task<> CorvaneVPNAPI::sendSimulatedUsage(QUrl baseURL, std::shared_ptr<SessionStore> session,
                                                QString deviceId, QString connectionId, quint64 totalBytes) {
    // The token is fetched first. If that throws, the report ends before anything is sent.
    QCoro::Task<QString> validToken = session->validAccessToken();
    const QString token = co_await std::move(validToken);
    // QJsonValue has no constructor for quint64, so the total goes through the JSON encoder.
    const QJsonObject object{{QStringLiteral("deviceId"), deviceId},
                             {QStringLiteral("connectionId"), connectionId},
                             {QStringLiteral("totalBytes"), coding::encodeJson(totalBytes)}};
    // This request doesn't pass through the client's middlewares, so it sets the bearer token
    // itself.
    http::Request request{"POST",
                          {},
                          {},
                          QStringLiteral("/dev/simulated-usage"),
                          {{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
                           {QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}}};

    // Unlike the client's transport, this one waits up to 60 seconds instead of 20 and adds no
    // User-Agent header.
    std::shared_ptr<http::NetworkTransport>& plain = processTransports().plain;
    if (!plain)
        plain = std::make_shared<http::NetworkTransport>(
            http::NetworkTransportSettings{std::chrono::seconds(60), {}});
    // A share of its own keeps the transport alive across the wait, even if the post routine
    // empties the slot meanwhile.
    const std::shared_ptr<http::NetworkTransport> transport = plain;
    // Any answer completes the report; its status and body are not looked at.
    QCoro::Task<http::ResponseAndBody> sending =
        transport->send(std::move(request), http::Body(coding::serializeJson(object)), baseURL,
                        QStringLiteral("reportSimulatedUsage"), {});
    co_await std::move(sending);
}

} // namespace corvane
