/*
 * Builds the surroundings of a ProtectionModel: a session store over in-memory secrets, an API
 * client aimed at a local HTTP server, preferences in a suite of their own, and a tunnel that only
 * records its calls. The model pulls its inputs from context through one callback and reports
 * through others, which the fixture collects for the tests. The helpers make matching device
 * records and service answers, and awaitRequest lets a test stop at the point where a request has
 * arrived.
 */
#include "ProtectionFixture.h"

#include "AwaitTask.h"
#include "Secrets/InMemorySecretStore.h"

#include <Defaults/Defaults.h>

#include <QCoroSignal>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

namespace corvane::protectiontest {

namespace {
const QString kSuite = QStringLiteral("com.hollin.corvanevpn.protection-tests");
}

QCoro::Task<void> RecordingTunnel::checkPlacement() {
    calls.append(QStringLiteral("checkPlacement"));
    co_return;
}

// The call is recorded before any wait, so a test can see it while the pause is held.
// pauseAccepted is read after the wait and may still be changed until then; the ten seconds keep a
// forgotten release from hanging the test.
QCoro::Task<bool> RecordingTunnel::pauseProtection(QDateTime until) {
    calls.append(QStringLiteral("pause ") + until.toString(Qt::ISODate));
    if (holdPause)
        co_await qCoro(this, &RecordingTunnel::pauseReleased, std::chrono::seconds(10));
    co_return pauseAccepted;
}

QCoro::Task<void> RecordingTunnel::resumeProtection() {
    calls.append(QStringLiteral("resume"));
    co_return;
}

QCoro::Task<void> RecordingTunnel::setShowRecentBlocks(bool show) {
    calls.append(QStringLiteral("showRecentBlocks ") +
                 (show ? QStringLiteral("true") : QStringLiteral("false")));
    co_return;
}

// The given keys go in at the top level and replace equal ones, so a caller can override the base
// fields too.
QJsonObject deviceJson(const QJsonObject& protection) {
    QJsonObject json{{"appVersion", "1.0"},     {"createdAt", "2024-05-01T09:30:00Z"},
                     {"id", kDeviceID},         {"innerIpV4", "10.0.0.2"},
                     {"name", "Test computer"}, {"ownerName", "Ada"},
                     {"platform", "linux"},     {"state", "connected"},
                     {"usesDedicatedIp", false}};
    for (auto it = protection.begin(); it != protection.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

Device device(std::optional<DeviceProtection> protection) {
    Device d;
    d.id = kDeviceID;
    d.name = QStringLiteral("Test computer");
    d.platform = DevicePlatform::linux;
    d.protection = std::move(protection);
    return d;
}

ScriptedResponse dataResponse(int status, const QJsonValue& data) {
    return ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", data}}));
}

ProtectionFixture::ProtectionFixture() {
    session = std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(), [] { return kNow; });
    // The session's clock stays at kNow, so this token remains an hour from expiry even when a
    // test advances the model's clock.
    corvane::test::await(
        session->store({QStringLiteral("access-1"), kNow.addSecs(3600)}, QStringLiteral("refresh-1")));
    api = std::make_unique<CorvaneVPNAPI>(QUrl(service.baseUrl().toString() + QStringLiteral("/v1")), session,
                                          QStringLiteral("Test computer"));
    // Cleared before Preferences opens the suite, in case an interrupted run left values behind.
    platform::Defaults::removePersistentDomain(kSuite);
    preferences = std::make_unique<Preferences>(platform::Defaults::suite(kSuite), ServerScope{});
    model = std::make_unique<ProtectionModel>(api.get(), &tunnel, preferences.get(),
                                              QStringLiteral("com.hollin.corvanevpn.test"), clock);
    model->setContext([this] { return context; });
    model->setOnDeviceUpdated([this](const Device& d) { updatedDevices.append(d); });
    model->setOnTunnelOptionsChanged([this] { ++tunnelOptionsPushes; });
    blockPage.setClosesAfterAnswer(true);
    const quint16 port = blockPage.port();
    model->setMakeBlockPage([port] { return BlockPage(std::nullopt, 5, QStringLiteral("127.0.0.1"), port); });
}

ProtectionFixture::~ProtectionFixture() {
    // The model holds plain pointers to the preferences and the API client, so it goes first. The
    // suite is removed last, when nothing can write to it.
    model.reset();
    preferences.reset();
    platform::Defaults::removePersistentDomain(kSuite);
}

void ProtectionFixture::connectDevice() {
    context.deviceID = kDeviceID;
    context.device = device(DeviceProtection(false, PhishingProtection::standard));
    context.connected = true;
}

void ProtectionFixture::awaitRequest(LocalHTTPServer& server, const QByteArray& method, const QString& path) {
    // The request may already be here, and its signal would not come again.
    if (!server.requests(method, path).isEmpty())
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The signal fires for other requests too, so the match is checked again. With loop as
    // context, the connection ends when this function returns.
    QObject::connect(&server, &LocalHTTPServer::requestReceived, &loop, [&] {
        if (!server.requests(method, path).isEmpty())
            loop.quit();
    });
    timer.start(std::chrono::seconds(10));
    loop.exec();
    // A fatal failure leaves only this function; the calling test carries on.
    ASSERT_FALSE(server.requests(method, path).isEmpty()) << method.constData() << " " << path.toStdString();
}

} // namespace corvane::protectiontest
