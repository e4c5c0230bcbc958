/*
 * Assembles an application model for tests from an in-memory secret store, a session store, an API
 * client and a simulated tunnel. Both constructors make the secrets, session and client first and
 * then call build(), which hands them to the model; only after that is sample state set on it. The
 * remaining methods script the local server or read back the requests it recorded, and they share
 * the "/v1" prefix that the first constructor puts on the client's base URL.
 */
#include "ServiceModel.h"

#include "Model/PreviewData.h"

#include "Facade/Session/AccessToken.h"

#include "AwaitTask.h"
#include "DeviceConfigAnswer.h"
#include "WaitUntil.h"

#include <QJsonDocument>
#include <QTest>

namespace corvane::test {

namespace {

// The empty command that the destructor queues as an end marker.
QCoro::Task<> nothing() {
    co_return;
}

// Wraps a command handle in a task, the form in which the destructor passes it to await().
QCoro::Task<> settle(CommandHandle handle) {
    co_await handle;
}

} // namespace

ServiceModel::ServiceModel(Sample sample) {
    secrets = std::make_shared<InMemorySecretStore>(QHash<Secret, QString>{{Secret::deviceID, deviceID}});
    session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    // The session is stored, and waited for, before the client is made on it; the access token has
    // an hour to run.
    corvane::test::await(
        session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                       QStringLiteral("refresh-1")));
    api = std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session);
    build();
    switch (sample) {
    case Sample::none:
        break;
    case Sample::user:
        model->setUser(PreviewData::user());
        model->setMfa(PreviewData::mfa());
        break;
    case Sample::account:
        model->setPhase(AppModel::Phase::ready);
        model->setUser(PreviewData::user());
        model->setDeviceID(deviceID);
        model->setDevices(PreviewData::devices());
        model->setFetchedLocations(PreviewData::locations());
        model->setAccess(PreviewData::access());
        break;
    }
}

ServiceModel::ServiceModel(const QUrl& service) {
    secrets = std::make_shared<InMemorySecretStore>();
    session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    // The address is taken as given, with no "/v1" added, unlike the local server's.
    api = std::make_shared<CorvaneVPNAPI>(service, session, QStringLiteral("Test computer"));
    api->installRefresher();
    build();
    model->setPhase(AppModel::Phase::signedOut);
}

// Needs api and secrets to be set. Preferences, driver and model hold plain pointers into the
// members made here, so those must outlive them; the declaration order sees to it, as the model is
// declared last and goes first.
void ServiceModel::build() {
    settings = std::make_unique<platform::Defaults>(QStringLiteral("test.views.service"),
                                                    dir.filePath(QStringLiteral("settings.json")));
    preferences = std::make_unique<Preferences>(settings.get(), ServerScope());
    driver = std::make_shared<SimulatedDriver>(settings.get());
    AppPlatform platform = AppPlatform::preview(QStringLiteral("computer"));
    platform.exportFolder = exportFolder();
    model = std::make_unique<AppModel>(api, secrets, driver, preferences.get(), platform);
}

// Tunnel commands still queued (a stop after a disconnect) end before the driver goes.
ServiceModel::~ServiceModel() {
    // The model may be gone already: ServiceModelTest resets it in TearDown.
    if (model)
        await(settle(model->tunnelCommands().enqueue(nothing)));
}

void ServiceModel::prepareConnecting() {
    preferences->setPinnedDedicatedIPs({QStringLiteral("d1"), QStringLiteral("d2")});
    preferences->setFavouriteLocations({QStringLiteral("gb-lon-paid")});
    model->setDedicatedIPs(PreviewData::dedicatedIPs());
    model->setTeams({PreviewData::team()});
    model->setTeamMembers({{PreviewData::team().id, PreviewData::teamMembers()}});
    model->setTarget(PreviewData::target());
    // Written to the same store the model was built on.
    secrets->write(QByteArray(32, 'k'), Secret::devicePrivateKey);
    server.on("POST", configPath, deviceConfigAnswer(deviceID, exitIP));
    server.on("POST", path(QStringLiteral("/devices/mac-1/config-token")),
              data(200, QJsonObject{{"token", "cfg-token"}, {"expiresAt", "2026-07-01T00:00:00Z"}}));
}

bool ServiceModel::tunnelStarted() const {
    return model->tunnelStatus() && model->tunnelStatus()->exitIP == exitIP;
}

ScriptedResponse ServiceModel::data(int status, const QJsonObject& value) {
    return ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", value}}));
}

void ServiceModel::answer(const QByteArray& method, const QString& resource, const QJsonValue& value,
                          int status) {
    server.on(method, path(resource),
              ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", value}})));
}

QJsonObject ServiceModel::lastBody(const QByteArray& method, const QString& resource) const {
    // Gives an empty object when no such request came, so a test reading a field gets a default
    // value, not a crash.
    const auto requests = server.requests(method, path(resource));
    return requests.isEmpty() ? QJsonObject() : requests.last().json().object();
}

bool ServiceModel::awaitRequest(const QByteArray& method, const QString& resource, int count) {
    // Requests that came before the call count too, and more than `count` also satisfies it.
    return waitUntil(&server, &LocalHTTPServer::requestReceived,
                     [&] { return server.requests(method, path(resource)).size() >= count; });
}

bool ServiceModel::eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

} // namespace corvane::test
